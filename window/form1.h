#pragma once

#include "position_readout.h"
#include "random_source.h"
#include "raster.h"
#include "walk_engine.h"

#include <QMainWindow>
#include <QTimer>

class QLabel;
class QPushButton;
class SurfaceView;
struct WalkState;

// The main window: the drawing surface, the run toggle, the position labels and the options
// menu. While the walk runs, a zero-delay timer runs passes back to back for a short slice
// and then lets waiting events through; a second timer shows the result at the display's rate.
class Form1 final : public QMainWindow {
    Q_OBJECT

public:
    // Builds the window from its design and runs Form_Load; state and random outlive it.
    Form1(WalkState& state, RandomSource& random, QWidget* parent = nullptr);

    // Switches the walk on or off.
    void Command1_Click();
    // How many passes have run since the window opened.
    quint64 passCount() const { return passes; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildDesign();
    void Form_Load();
    void mainloop();
    void runSlice();
    void pass();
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
    BasicWalkEngine<RandomSource, Raster> engine;
    PositionReadout readout;
    QTimer loop;
    QTimer frames;
    quint64 passes = 0;
};
