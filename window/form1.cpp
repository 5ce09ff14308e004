/*
 * Builds the main window and ties it to the walk loop. The constructor lays out the widgets, puts
 * the state in its start-up values, adds the menus and the fixed look, and then connects the
 * loop's frameShown signal. The button flips the running flag and starts or stops the loop, and
 * each frameShown leads to showFrame(), which updates the position labels and refreshes the
 * picture. The state and the random source are shared with the loop by reference, so they must
 * outlive the window.
 */
#include "form1.h"

#include "fixed_look.h"
#include "morvane_menu.h"
#include "picture_actions.h"
#include "random_source.h"
#include "surface_view.h"
#include "version.h"
#include "walk_loop.h"
#include "walk_state.h"

#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

namespace {

constexpr QColor valueBlue{0, 0, 255};
// The design's fonts: the window's 8 point and the status label's 13.5 point bold, at 96 dots an
// inch.
constexpr int textPixels = 11;
// A point is 1/72 inch, so 13.5 * 96 / 72 is 18 exactly, while 8 * 96 / 72 is 10.67, rounded to 11
// above.
constexpr int statusPixels = 18;
// The area below the menu bar, whose height addMenu() adds for the whole window.
constexpr QSize clientSize{335, 248};

// The parent owns the label. The font is set before adjustSize(), as the size follows from font
// and text.
QLabel* makeLabel(QWidget& parent, const char* name, const char* text, QPoint place) {
    auto* label = new QLabel(QString::fromLatin1(text), &parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(fixedFont(textPixels));
    label->setTextFormat(Qt::PlainText);
    label->move(place);
    label->adjustSize();
    return label;
}

// Changes a copy of the label's palette and sets it back, so the label's other colours stay as
// they were.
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

} // namespace

// Members are initialised in the order the class declares them, so Picture1 must be declared
// before walk, which is given its raster.
Form1::Form1(WalkState& state, RandomSource& random, FrameSchedule::Clock clock, QWidget* parent)
    : QMainWindow(parent)
    , state(state)
    , random(random)
    , Picture1(new SurfaceView)
    , walk(new WalkLoop(state, random, Picture1->raster(), *this, std::move(clock), this)) {
    // The order matters: Form_Load() appends the version to the title set here, and starts up the
    // state that the menu is then built on.
    buildDesign();
    Form_Load();
    addMenu();
    connect(walk, &WalkLoop::frameShown, this, &Form1::showFrame);
}

void Form1::buildDesign() {
    // Registers the compiled-in resources, which has to happen before the icon's path is looked
    // up.
    Q_INIT_RESOURCE(resources);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Morvane"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/morvane.svg")));

    auto* client = new QWidget;
    client->setFixedSize(clientSize);
    setCentralWidget(client);

    // The picture was made without a parent; from here the client owns it and deletes it.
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
    // makeLabel() sized the label for the smaller font, so it is measured again.
    Label5->adjustSize();
    Label4 = makeLabel(*client, "Label4", "Ypos", {216, 232});
    Label3 = makeLabel(*client, "Label3", "Xpos", {216, 216});
    // The texts of Label2 and Label1 stand until showFrame() first finds a changed position.
    Label2 = makeLabel(*client, "Label2", "Label2", {176, 232});
    Label1 = makeLabel(*client, "Label1", "Label1", {176, 216});
    Label1->setAccessibleDescription(QStringLiteral("x position of the wandering pixel"));
    Label2->setAccessibleDescription(QStringLiteral("y position of the wandering pixel"));
    Label5->setAccessibleDescription(QStringLiteral("whether the walk is running"));
    Command1->setFocus();
}

// The menu's check marks start on the settings that Form_Load has put in effect.
void Form1::addMenu() {
    pictures = new PictureActions(*Picture1, *this);
    menu = new MorvaneMenu(state, *Picture1, *walk, *pictures, *this, *menuBar());
    // The look comes after the menu, so that it reaches the menu's widgets too, and before the
    // blue, as it replaces each widget's palette.
    applyFixedLook(*this);
    setTextColour(*Label2, valueBlue);
    setTextColour(*Label1, valueBlue);
    // The menu bar's height depends on its font, so it is asked for after the look is applied: a
    // height of 20 makes the window 335 by 268.
    setFixedSize(clientSize.width(), clientSize.height() + menuBar()->sizeHint().height());
    move(110, 122);
}

void Form1::Form_Load() {
    setWindowTitle(windowTitle() + QStringLiteral(" v%1.%2.%3")
                                       .arg(morvaneVersionMajor)
                                       .arg(morvaneVersionMinor)
                                       .arg(morvaneVersionPatch));
    state.startUp(random);
}

void Form1::Command1_Click() {
    // The flag changes before the loop is told, so the loop, which shares the state, finds the new
    // value.
    state.running = !state.running;
    if (state.running) {
        setLabelText(*Label5, QStringLiteral("On"));
        walk->start();
    } else {
        setLabelText(*Label5, QStringLiteral("Off"));
        walk->stop();
    }
}

quint64 Form1::passCount() const {
    return walk->passCount();
}

void Form1::showFrame() {
    PositionText& position = walk->positionText();
    // Taking the change also clears it, so a frame without new text leaves the labels alone; the
    // picture is refreshed either way.
    if (position.takeChanged()) {
        setLabelText(*Label1, QString::fromLatin1(position.xText()));
        setLabelText(*Label2, QString::fromLatin1(position.yText()));
    }
    Picture1->refresh();
}

// Enter toggles the walk as Space does when the button has the focus.
void Form1::keyPressEvent(QKeyEvent* event) {
    // Key_Return is the main keyboard's key and Key_Enter the keypad's.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && Command1->hasFocus()) {
        // A click from code emits the same signal as the mouse, so Command1_Click() stays the one
        // place that toggles.
        Command1->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void Form1::closeEvent(QCloseEvent* event) {
    // The flag is cleared, not toggled, so closing the window while the walk is off cannot start
    // it.
    state.running = false;
    walk->stop();
    event->accept();
}
