#include "form1.h"

#include "fixed_look.h"
#include "options_menu.h"
#include "picture_actions.h"
#include "speed.h"
#include "surface_view.h"
#include "walk_engine.h"
#include "walk_state.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <chrono>

namespace {

constexpr QColor valueBlue{0, 0, 255};
// The design's fonts: the window's 8 point and the status label's 13.5 point bold, at 96 dots an
// inch.
constexpr int textPixels = 11;
constexpr int statusPixels = 18;
constexpr QSize clientSize{335, 248};
// At full speed, passes run back to back for at most this long before waiting events get their
// turn.
constexpr std::int64_t sliceNs = 4'000'000;
constexpr int passesBetweenClockReads = 16;
constexpr double fallbackFramesPerSecond = 60.0;

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One frame of the screen the window is on.
std::int64_t frameIntervalNs(const QWidget& window) {
    const QScreen* screen = window.screen();
    const double rate =
        screen && screen->refreshRate() >= 20.0 ? screen->refreshRate() : fallbackFramesPerSecond;
    return static_cast<std::int64_t>(1e9 / rate);
}

// An item with the platform's shortcuts for a standard key, or the usual one where the platform
// has none.
QAction* addItem(QMenu& menu, const char* name, const QString& caption,
                 QKeySequence::StandardKey key, const char* usual) {
    QAction* action = menu.addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    QList<QKeySequence> shortcuts = QKeySequence::keyBindings(key);
    if (shortcuts.isEmpty()) shortcuts = {QKeySequence(QString::fromLatin1(usual))};
    action->setShortcuts(shortcuts);
    return action;
}

QLabel* makeLabel(QWidget& parent, const char* name, const char* text, QPoint place) {
    auto* label = new QLabel(QString::fromLatin1(text), &parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(fixedFont(textPixels));
    label->move(place);
    label->adjustSize();
    return label;
}

void setTextColour(QLabel& label, QColor colour) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

// A label sizes itself to its text and keeps its left and top.
void setLabelText(QLabel& label, const QString& text) {
    label.setText(text);
    label.adjustSize();
}

} // namespace

Form1::Form1(WalkState& state, RandomSource& random, QWidget* parent)
    : QMainWindow(parent)
    , state(state)
    , random(random)
    , Picture1(new SurfaceView) {
    buildDesign();
    Form_Load();
    loop.setSingleShot(true);
    loop.setTimerType(Qt::PreciseTimer);
    connect(&loop, &QTimer::timeout, this, &Form1::runLoop);
}

void Form1::buildDesign() {
    Q_INIT_RESOURCE(resources);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Morvane"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/morvane.svg")));

    auto* client = new QWidget;
    client->setFixedSize(clientSize);
    setCentralWidget(client);

    Picture1->setParent(client);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->move(8, 8);

    Command1 = new QPushButton(QStringLiteral("Toggle On/Off"), client);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(fixedFont(textPixels));
    Command1->setGeometry(48, 216, 89, 25);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    Command1->setAccessibleDescription(QStringLiteral("Starts or stops the walk"));

    Label5 = makeLabel(*client, "Label5", "Off", {258, 216});
    Label5->setFont(fixedFont(statusPixels, true));
    Label5->setAlignment(Qt::AlignCenter);
    Label5->adjustSize();
    Label4 = makeLabel(*client, "Label4", "Ypos", {216, 232});
    Label3 = makeLabel(*client, "Label3", "Xpos", {216, 216});
    Label2 = makeLabel(*client, "Label2", "Label2", {176, 232});
    Label1 = makeLabel(*client, "Label1", "Label1", {176, 216});
    Label1->setAccessibleDescription(QStringLiteral("x position of the wandering pixel"));
    Label2->setAccessibleDescription(QStringLiteral("y position of the wandering pixel"));
    Label5->setAccessibleDescription(QStringLiteral("whether the walk is running"));
    Command1->setFocus();

    picture = new PictureActions(*Picture1, *this);
    auto* options = new OptionsMenu(state, *Picture1, *menuBar());
    addMenuExtras(options->menu());
    applyFixedLook(*this);
    setTextColour(*Label2, valueBlue);
    setTextColour(*Label1, valueBlue);
    setFixedSize(clientSize.width(), clientSize.height() + menuBar()->sizeHint().height());
    move(110, 122);
}

// After Options: the speed, the picture and quitting, with the platform's usual shortcuts.
void Form1::addMenuExtras(QMenu& menu) {
    QMenu* speedMenu = menu.addMenu(QStringLiteral("Speed"));
    speedMenu->setObjectName(QStringLiteral("mnuSpeed"));
    speedMenu->menuAction()->setObjectName(QStringLiteral("mnuSpeed"));
    auto* group = new QActionGroup(speedMenu);
    for (const Speed& speed : speeds) {
        QAction* item = speedMenu->addAction(QString::fromLatin1(speed.caption));
        item->setObjectName(QStringLiteral("mnuSpeed") + QString::fromLatin1(speed.caption));
        item->setCheckable(true);
        item->setChecked(speed.passesPerSecond == passesPerSecond);
        group->addAction(item);
        const int rate = speed.passesPerSecond;
        connect(item, &QAction::triggered, this, [this, rate] { setSpeed(rate); });
    }
    menu.addSeparator();
    connect(addItem(menu, "mnuSavePicture", QStringLiteral("Save Picture…"), QKeySequence::Save,
                    "Ctrl+S"),
            &QAction::triggered, picture, &PictureActions::save);
    connect(addItem(menu, "mnuCopyPicture", QStringLiteral("Copy Picture"), QKeySequence::Copy,
                    "Ctrl+C"),
            &QAction::triggered, picture, &PictureActions::copy);
    menu.addSeparator();
    connect(addItem(menu, "mnuQuit", QStringLiteral("Quit"), QKeySequence::Quit, "Ctrl+Q"),
            &QAction::triggered, this, &QWidget::close);
}

void Form1::Form_Load() {
    setWindowTitle(windowTitle() + QStringLiteral(" v%1.%2.%3")
                                       .arg(MORVANE_VERSION_MAJOR)
                                       .arg(MORVANE_VERSION_MINOR)
                                       .arg(MORVANE_VERSION_PATCH));
    state.startUp(random);
}

void Form1::Command1_Click() {
    state.running = !state.running;
    if (state.running) {
        setLabelText(*Label5, QStringLiteral("On"));
        mainloop();
    } else {
        setLabelText(*Label5, QStringLiteral("Off"));
    }
}

void Form1::mainloop() {
    frames.setInterval(frameIntervalNs(*this));
    const std::int64_t now = nowNs();
    frames.start(now);
    pacer.start(passesPerSecond, now);
    scheduleNext();
}

void Form1::setSpeed(int rate) {
    passesPerSecond = rate;
    if (!state.running) return; // the next start counts from its own frames
    pacer.start(rate, frames.deadline() - frames.intervalNs());
    scheduleNext();
}

// One turn of the loop. Events that arrive meanwhile wait for it to end, so a pass is never
// interrupted and none is left half done.
void Form1::runLoop() {
    if (!state.running) {
        stopLoop();
        return;
    }
    if (passesPerSecond == 0) runSlice();
    const std::int64_t now = nowNs();
    if (frames.due(now)) {
        if (passesPerSecond > 0) runPacedPasses();
        showFrame();
        frames.advance(now);
    }
    scheduleNext();
}

// Passes back to back until the slice's end, with a look at the clock every few passes.
void Form1::runSlice() {
    const std::int64_t end = std::min(nowNs() + sliceNs, frames.deadline());
    int sinceClock = 0;
    runPasses([&] {
        if (++sinceClock < passesBetweenClockReads) return true;
        sinceClock = 0;
        return nowNs() < end;
    });
}

void Form1::runPacedPasses() {
    std::int64_t due = pacer.passesFor(frames.deadline());
    runPasses([&] { return due-- > 0; });
}

// Each pass is three engine steps and the position text. The passes of one turn of the loop
// run on a copy of the random source, stored back when they end: a copy that lives here only
// stays in registers, where the shared one would be reloaded after every call to the clock.
template <class More> void Form1::runPasses(More more) {
    RandomSource source = random;
    BasicWalkEngine<RandomSource, Raster> engine(state, source, Picture1->raster());
    while (more()) {
        engine.DPEngine();
        engine.DPEngine();
        engine.DPEngine();
        readout.show(state.xpos, state.ypos);
        ++passes;
    }
    random = source;
}

// At once at full speed; otherwise asleep until the next frame is due.
void Form1::scheduleNext() {
    if (passesPerSecond == 0) {
        loop.start(0);
        return;
    }
    const std::int64_t wait = std::max<std::int64_t>(frames.deadline() - nowNs(), 0);
    loop.start(static_cast<int>((wait + 999'999) / 1'000'000));
}

void Form1::stopLoop() {
    loop.stop();
    showFrame();
}

void Form1::showFrame() {
    if (readout.takeChanged()) {
        setLabelText(*Label1, QString::fromLatin1(readout.xText()));
        setLabelText(*Label2, QString::fromLatin1(readout.yText()));
    }
    Picture1->refresh();
}

// Enter toggles the walk as Space does when the button has the focus.
void Form1::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && Command1->hasFocus()) {
        Command1->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void Form1::closeEvent(QCloseEvent* event) {
    state.running = false;
    stopLoop();
    event->accept();
}
