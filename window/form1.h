#pragma once

#include "frame_schedule.h"

#include <QMainWindow>

class MorvaneMenu;
class PictureActions;
class QLabel;
class QPushButton;
class RandomSource;
class SurfaceView;
class WalkLoop;
struct WalkState;

// The main window: the drawing surface, the run toggle, the position labels and the menu. It
// shows each frame that the walk's loop signals.
class Form1 final : public QMainWindow {
    Q_OBJECT

public:
    // Builds the window from its design and runs Form_Load; state and random outlive it. The
    // loop's frames follow the clock given.
    Form1(WalkState& state, RandomSource& random,
          FrameSchedule::Clock clock = FrameSchedule::steadyClock, QWidget* parent = nullptr);

    // Switches the walk on or off.
    void Command1_Click();
    // The loop that runs the walk.
    WalkLoop& walkLoop() { return *walk; }
    // How many passes have run since the window opened.
    quint64 passCount() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildDesign();
    void addMenu();
    void Form_Load();
    void showFrame();

    WalkState& state;
    RandomSource& random;
    SurfaceView* Picture1;
    QPushButton* Command1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    WalkLoop* walk;
    PictureActions* pictures;
    MorvaneMenu* menu;
};
