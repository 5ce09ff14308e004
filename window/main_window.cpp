#include "window/main_window.h"

#include "design/layout.h"
#include "design/version.h"
#include "session/walk_session.h"
#include "walk/walk_state.h"
#include "window/fixed_look.h"
#include "window/full_screen_view.h"
#include "window/morvane_menu.h"
#include "window/picture_actions.h"
#include "window/position_label.h"
#include "window/recording_actions.h"
#include "window/save_dialogs.h"
#include "window/surface_view.h"

#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace {

const QColor valueBlue = QColor::fromRgb(positionTextColour);
constexpr QSize clientSize{clientWidth, clientHeight};
constexpr QPoint windowPlace{110, 122};
constexpr double fallbackFramesPerSecond = 60.0;

// The design's place of the control of that name.
const ControlPlace& placeOf(const char* name) {
    // The name must be one in controlPlaces; there is no result for any other.
    return *std::ranges::find_if(controlPlaces, [name](const ControlPlace& control) {
        return std::string_view(control.name) == name;
    });
}

// The label type is a parameter so that the position labels get their own class with the same
// set-up. The object name is what layOut later finds the label by.
template <typename Label = QLabel> Label* makeLabel(QWidget& parent, const char* name) {
    auto* label = new Label(QString::fromLatin1(placeOf(name).text), &parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

void setTextColour(QLabel& label, QColor colour) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

// A label sizes itself to its text and keeps its left and top; an unchanged text costs nothing.
void setLabelText(QLabel& label, const QString& text) {
    if (label.text() == text) return;
    label.setText(text);
    label.adjustSize();
}

// The texts a position label shows for a coordinate that runs from 0 to the last.
QStringList positionTexts(int last) {
    QStringList texts;
    for (int value = 0; value <= last; ++value)
        texts << QString::number(value);
    return texts;
}

// One frame of the screen the widget is on.
std::int64_t frameIntervalNs(const QWidget& widget) {
    const QScreen* screen = widget.screen();
    // A missing screen or a rate below 20 counts as 60 frames a second. A rate of 60 gives
    // 16,666,666 ns, the fraction cut off.
    const double rate =
        screen && screen->refreshRate() >= 20.0 ? screen->refreshRate() : fallbackFramesPerSecond;
    return static_cast<std::int64_t>(1e9 / rate);
}

} // namespace

MainWindow::MainWindow(WalkSession& session, QWidget* parent)
    : QMainWindow(parent)
    , session(session)
    , surfaceView(new SurfaceView(session.raster())) {
    session.setFrameInterval([this] { return frameIntervalNs(*this); });
    buildDesign();
    load();
    buildMenu();
    layOut(session.zoom());
    session.setZoom(fittingZoom(session.rememberedZoom()));
    connect(&session, &WalkSession::frameShown, this, &MainWindow::paintFrame);
}

void MainWindow::buildDesign() {
    // Registers the compiled-in resources, which the icon's path needs if they are linked from a
    // static library.
    Q_INIT_RESOURCE(resources);
    setObjectName(QStringLiteral("Form1"));
    // A fixed size at every zoom: no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Morvane"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/morvane.svg")));

    auto* client = new QWidget;
    client->setFixedSize(clientSize);
    setCentralWidget(client);

    // The surface was made without a parent; from here the client widget owns it.
    surfaceView->setParent(client);
    // The object names must match the names in controlPlaces, as layOut looks up each control by
    // them.
    surfaceView->setObjectName(QStringLiteral("Picture1"));

    toggle = new QPushButton(QString::fromLatin1(placeOf("Command1").text), client);
    toggle->setObjectName(QStringLiteral("Command1"));
    connect(toggle, &QPushButton::clicked, this, &MainWindow::toggleWalk);
    toggle->setAccessibleDescription(QStringLiteral("Starts or stops the walk"));

    stateLabel = makeLabel(*client, "Label5");
    stateLabel->setAlignment(Qt::AlignCenter);
    yCaption = makeLabel(*client, "Label4");
    xCaption = makeLabel(*client, "Label3");
    yLabel = makeLabel<PositionLabel>(*client, "Label2");
    xLabel = makeLabel<PositionLabel>(*client, "Label1");
    xLabel->setAccessibleDescription(QStringLiteral("x position of the wandering pixel"));
    yLabel->setAccessibleDescription(QStringLiteral("y position of the wandering pixel"));
    stateLabel->setAccessibleDescription(QStringLiteral("whether the walk is running"));
    // With the focus on the button, Space and Enter switch the walk from the start.
    toggle->setFocus();
}

// The menu's check marks start on the settings that load has put in effect.
void MainWindow::buildMenu() {
    // These two come before connectMenu, which ties the menu's signals to them.
    pictures = new PictureActions(session, *this);
    recordings = new RecordingActions(session, *this);
    menu = new MorvaneMenu(session, *menuBar());
    // The actions belong to the window as well, so their shortcuts work in it.
    addActions(menu->zoomKeys());
    connectMenu();
    applyFixedLook(*this);
    setTextColour(*yLabel, valueBlue);
    setTextColour(*xLabel, valueBlue);
    move(windowPlace);
}

void MainWindow::connectMenu() {
    connect(menu, &MorvaneMenu::fullScreenChosen, this, &MainWindow::setFullScreen);
    connect(menu, &MorvaneMenu::savePictureChosen, pictures, &PictureActions::savePicture);
    connect(menu, &MorvaneMenu::copyPictureChosen, pictures, &PictureActions::copyPicture);
    connect(menu, &MorvaneMenu::recordChosen, recordings, &RecordingActions::toggle);
    connect(menu, &MorvaneMenu::quitChosen, this, &MainWindow::quit);
    connect(recordings, &RecordingActions::secondsRecorded, this, &MainWindow::showRecordingTime);
    connect(recordings, &RecordingActions::recordingChanged, this, [this](bool on) {
        menu->nameRecordItem(on);
        if (!on) setWindowTitle(designedTitle);
    });
    connect(&session, &WalkSession::zoomChanged, this, &MainWindow::layOut);
    connect(&session, &WalkSession::choiceNotKept, this, &MainWindow::sayChoiceNotKept);
    connect(&session, &WalkSession::runningChanged, this, [this](bool on) {
        setLabelText(*stateLabel, QString::fromLatin1(on ? runningText : standingText));
    });
}

void MainWindow::sayChoiceNotKept(const QString& reason) {
    if (toldChoiceNotKept) return;
    toldChoiceNotKept = true;
    showFileMessage(*this, "keepFailedMessage", QMessageBox::Warning,
                    QStringLiteral("Choices not kept"),
                    QStringLiteral("Your choices of zoom, speed and folder cannot be kept for the "
                                   "next run."),
                    reason + QLatin1Char('.'));
}

void MainWindow::layOut(int factor) {
    laidOutZoom = factor;
    for (const ControlPlace& control : controlPlaces) {
        auto* widget = findChild<QWidget*>(QString::fromLatin1(control.name));
        widget->move(control.left * factor, control.top * factor);
        if (control.fontPixels > 0)
            widget->setFont(fixedFont(control.fontPixels * factor, control.bold));
        if (control.width > 0)
            widget->setFixedSize(control.width * factor, control.height * factor);
        if (auto* label = qobject_cast<QLabel*>(widget)) label->adjustSize();
    }
    xLabel->expectTexts(positionTexts(WalkState::width));
    yLabel->expectTexts(positionTexts(WalkState::height));
    surfaceView->setScale(factor);
    scaleFixedLook(*this, factor);
    centralWidget()->setFixedSize(clientSize * factor);
    setFixedSize(clientSize.width() * factor,
                 clientSize.height() * factor + menuBar()->sizeHint().height());
    updateViewItems();
}

void MainWindow::updateViewItems() {
    std::array<bool, largestZoom> fits{};
    // Slot 0 stands for zoom 1.
    for (int zoom = smallestZoom; zoom <= largestZoom; ++zoom)
        fits[static_cast<std::size_t>(zoom - 1)] = zoomFits(zoom);
    menu->enableZooms(fits);
    menu->markFullScreen(isFullScreenShown());
}

bool MainWindow::zoomFits(int zoom) const {
    const QScreen* onScreen = screen();
    if (!onScreen) return zoom == smallestZoom;
    // The title bar and borders, which are counted once and not multiplied by the zoom.
    const QSize frame = frameGeometry().size() - geometry().size();
    // The present height belongs to the zoom laid out now. A bar 44 high at zoom 2 counts as 44 *
    // 3 / 2 = 66 at zoom 3; multiplying first keeps the integer division from losing more.
    const int menuHeight = menuBar()->sizeHint().height() * zoom / laidOutZoom;
    const QSize needed(clientSize.width() * zoom + frame.width(),
                       clientSize.height() * zoom + menuHeight + frame.height());
    const QSize available = onScreen->availableGeometry().size();
    // The smallest zoom fits by definition, so there is one to fall back on.
    return zoom == smallestZoom ||
           (needed.width() <= available.width() && needed.height() <= available.height());
}

int MainWindow::fittingZoom(int wanted) const {
    // A kept or requested value out of range is brought into it first. If 4 is wanted and only 1
    // and 2 fit, the loop goes 4, 3, 2 and returns 2.
    int zoom = std::clamp(wanted, smallestZoom, largestZoom);
    while (zoom > smallestZoom && !zoomFits(zoom))
        --zoom;
    return zoom;
}

FullScreenView& MainWindow::fullScreenView() {
    if (!fullScreen) {
        fullScreen = new FullScreenView(session.raster(), this);
        // Makes the child a top-level window of its own, still owned by this one; a plain child
        // would vanish when the window hides.
        fullScreen->setWindowFlag(Qt::Window);
        fullScreen->setWindowTitle(windowTitle());
        // The menu bar is hidden with the window, so the view carries the commands itself to keep
        // their shortcuts working.
        fullScreen->addActions(menu->commandActions());
        // Goes through the button, so both views switch the walk by the same path.
        connect(fullScreen, &FullScreenView::toggleRequested, toggle, &QPushButton::click);
        connect(fullScreen, &FullScreenView::leaveRequested, this,
                [this] { setFullScreen(false); });
    }
    return *fullScreen;
}

bool MainWindow::isFullScreenShown() const {
    return fullScreen && fullScreen->isVisible();
}

// The window hides while the view is up, so that nothing of it stays in sight on another monitor
// or for a screen reader, and comes back at the same place, size and zoom.
void MainWindow::setFullScreen(bool on) {
    // Makes a repeated call do nothing, which quit and closeEvent rely on. It also covers
    // switching off before the view was ever made, when fullScreen is null.
    if (on == isFullScreenShown()) return;
    if (on) {
        FullScreenView& view = fullScreenView();
        // Puts the view on the monitor the window is on.
        if (screen()) view.setGeometry(screen()->geometry());
        view.showFullScreen();
        view.activateWindow();
        // Noted before hide. A window that was not visible is not brought up on leaving.
        hiddenUnderFullScreen = isVisible();
        placeUnderFullScreen = pos();
        hide();
    } else {
        // Reads the flag and clears it in one step, so the window is restored once for each time
        // it was hidden.
        if (std::exchange(hiddenUnderFullScreen, false)) {
            move(placeUnderFullScreen);
            show();
            activateWindow();
        }
        fullScreen->hide();
        // paintFrame passed the surface and the labels over while the view was up, so both catch
        // up here.
        surfaceView->showAll();
        showPosition();
    }
    // Last, because the menu's mark is taken from whether the view is visible now.
    updateViewItems();
}

void MainWindow::load() {
    setWindowTitle(windowTitle() + QStringLiteral(" v%1.%2.%3")
                                       .arg(morvaneVersionMajor)
                                       .arg(morvaneVersionMinor)
                                       .arg(morvaneVersionPatch));
    // Kept as the base for the recording title, and to restore it afterwards.
    designedTitle = windowTitle();
    session.startUp();
}

// The label follows the session's running state.
void MainWindow::toggleWalk() {
    session.setRunning(!session.running());
}

// Under the full-screen view the labels wait, and only the view on top is painted: the window
// is painted whole, labels and surface, when it comes back.
void MainWindow::paintFrame(const WalkFrame& frame) {
    if (isFullScreenShown()) {
        fullScreen->showChanges(frame.changed);
        return;
    }
    positionWaiting = frame.positionChanged;
    surfaceView->showChanges(frame.changed);
    if (std::exchange(positionWaiting, false)) showPosition();
}

// The surface's repaint asks the window to paint at once; the labels take the frame's position
// then, while the surface is already marked dirty, so that their updates join that one paint
// rather than each frame posting a request for another pass of the event loop.
bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::UpdateRequest && std::exchange(positionWaiting, false))
        showPosition();
    return QMainWindow::event(event);
}

// Enter toggles the walk as Space does when the button has the focus.
void MainWindow::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Qt passes a key that the focused button leaves unhandled up to the window, so Enter arrives
    // here.
    if (enter && toggle->hasFocus()) {
        toggle->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::showPosition() {
    const PositionText& position = session.position();
    if (*position.xText() == '\0') return; // no pass yet: the designed texts stay
    xLabel->showText(QString::fromLatin1(position.xText()));
    yLabel->showText(QString::fromLatin1(position.yText()));
}

// "Morvane v1.0.29 — recording 0:07"
void MainWindow::showRecordingTime(int seconds) {
    // Seconds are padded to two digits, and minutes run on past the hour: 67 gives 1:07 and 3725
    // gives 62:05.
    setWindowTitle(QStringLiteral("%1 \u2014 recording %2:%3")
                       .arg(designedTitle)
                       .arg(seconds / 60)
                       .arg(seconds % 60, 2, 10, QLatin1Char('0')));
}

// The window comes back from full screen first: closing a hidden window would not end the
// program.
void MainWindow::quit() {
    setFullScreen(false);
    // Leads to closeEvent, where leaving full screen a second time has no effect.
    close();
}

// A recording in progress is finished, complete and playable, before the window closes.
void MainWindow::closeEvent(QCloseEvent* event) {
    // The title bar's close button comes here without quit, so the steps are complete in
    // themselves. The recording ends before the walk is stopped.
    setFullScreen(false);
    if (recordings->isRecording()) recordings->stopRecording();
    session.setRunning(false);
    event->accept();
}
