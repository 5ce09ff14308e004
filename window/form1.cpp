#include "form1.h"

#include "options_menu.h"
#include "surface_view.h"
#include "walk_state.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

namespace {

constexpr QColor windowGrey{192, 192, 192};
constexpr QColor valueBlue{0, 0, 255};
constexpr QSize clientSize{335, 248};
constexpr int frameIntervalMs = 16;
// Passes run back to back for this long before waiting events get their turn.
constexpr qint64 sliceNs = 4'000'000;
constexpr int passesBetweenClockReads = 16;

QLabel* makeLabel(QWidget& parent, const char* name, const char* text, QPoint place) {
    auto* label = new QLabel(QString::fromLatin1(text), &parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setPixelSize(11);
    label->setFont(font);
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

QFont statusFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(13.5);
    font.setBold(true);
    return font;
}

} // namespace

Form1::Form1(WalkState& state, RandomSource& random, QWidget* parent)
    : QMainWindow(parent)
    , state(state)
    , random(random)
    , Picture1(new SurfaceView)
    , engine(state, random, Picture1->raster()) {
    buildDesign();
    Form_Load();
    loop.setInterval(0);
    connect(&loop, &QTimer::timeout, this, &Form1::runSlice);
    frames.setInterval(frameIntervalMs);
    frames.setTimerType(Qt::PreciseTimer);
    connect(&frames, &QTimer::timeout, this, &Form1::showFrame);
}

void Form1::buildDesign() {
    Q_INIT_RESOURCE(resources);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Morvane"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/morvane.svg")));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, windowGrey);
    setPalette(palette);

    auto* client = new QWidget;
    client->setFixedSize(clientSize);
    setCentralWidget(client);

    Picture1->setParent(client);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->move(8, 8);

    Command1 = new QPushButton(QStringLiteral("Toggle On/Off"), client);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(48, 216, 89, 25);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    Command1->setAccessibleDescription(QStringLiteral("Starts or stops the walk"));

    Label5 = makeLabel(*client, "Label5", "Off", {258, 216});
    Label5->setFont(statusFont());
    Label5->setAlignment(Qt::AlignCenter);
    Label5->adjustSize();
    Label4 = makeLabel(*client, "Label4", "Ypos", {216, 232});
    Label3 = makeLabel(*client, "Label3", "Xpos", {216, 216});
    Label2 = makeLabel(*client, "Label2", "Label2", {176, 232});
    Label1 = makeLabel(*client, "Label1", "Label1", {176, 216});
    setTextColour(*Label2, valueBlue);
    setTextColour(*Label1, valueBlue);
    Label1->setAccessibleDescription(QStringLiteral("x position of the wandering pixel"));
    Label2->setAccessibleDescription(QStringLiteral("y position of the wandering pixel"));
    Label5->setAccessibleDescription(QStringLiteral("whether the walk is running"));
    Command1->setFocus();

    new OptionsMenu(state, *Picture1, *menuBar());
    setFixedSize(clientSize.width(), clientSize.height() + menuBar()->sizeHint().height());
    move(110, 122);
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
    loop.start();
    frames.start();
}

// Passes back to back until the slice is used up. Events that arrive meanwhile wait for the
// slice to end, so a pass is never interrupted and none is left half done.
void Form1::runSlice() {
    if (!state.running) {
        stopLoop();
        return;
    }
    QElapsedTimer slice;
    slice.start();
    do {
        for (int i = 0; i < passesBetweenClockReads; ++i)
            pass();
    } while (slice.nsecsElapsed() < sliceNs);
}

void Form1::pass() {
    engine.DPEngine();
    engine.DPEngine();
    engine.DPEngine();
    readout.show(state.xpos, state.ypos);
    ++passes;
}

void Form1::stopLoop() {
    loop.stop();
    frames.stop();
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
