#pragma once

#include "frame_clock.h"
#include "pacer.h"
#include "position_readout.h"
#include "random_source.h"

#include <QMainWindow>
#include <QTimer>

class PictureActions;
class QLabel;
class QMenu;
class QPushButton;
class SurfaceView;
struct WalkState;

// The main window: the drawing surface, the run toggle, the position labels and the menu.
// While the walk runs, one timer drives it. At full speed the timer fires at once and passes run
// back to back for a short slice, which ends early at the next frame's deadline; at a capped
// speed it fires at each frame's deadline and runs that frame's share of passes, and the process
// sleeps in between. Each frame then shows the result.
class Form1 final : public QMainWindow {
    Q_OBJECT

public:
    // Builds the window from its design and runs Form_Load; state and random outlive it.
    Form1(WalkState& state, RandomSource& random, QWidget* parent = nullptr);

    // Switches the walk on or off.
    void Command1_Click();
    // Caps the walk at this many passes a second, or lifts the cap with 0; from the next pass.
    void setSpeed(int passesPerSecond);
    // How many passes have run since the window opened.
    quint64 passCount() const { return passes; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildDesign();
    void addMenuExtras(QMenu& menu);
    void Form_Load();
    void mainloop();
    void runLoop();
    void runSlice();
    void runPacedPasses();
    template <class More> void runPasses(More more);
    void scheduleNext();
    void stopLoop();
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
    PictureActions* picture;
    PositionReadout readout;
    QTimer loop;
    FrameClock frames;
    Pacer pacer;
    int passesPerSecond = 0;
    quint64 passes = 0;
};
