#pragma once

#include "frame_schedule.h"
#include "preferences.h"

#include <QMainWindow>
#include <QPoint>

class FullScreenView;
class MorvaneMenu;
class PictureActions;
class PositionLabel;
class QLabel;
class QPushButton;
class RandomSource;
class RecordingActions;
class SurfaceView;
class WalkLoop;
struct WalkState;

// The main window: the drawing surface, the run toggle, the position labels and the menu, at a
// zoom of 1 to 4, and the full-screen view of the surface. It shows each frame that the walk's
// loop signals in every view.
class Form1 final : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int largestZoom = 4;

    // Builds the window from its design and runs Form_Load; state and random outlive it. The
    // loop's frames follow the clock given.
    Form1(WalkState& state, RandomSource& random,
          FrameSchedule::Clock clock = FrameSchedule::steadyClock, QWidget* parent = nullptr);

    // Switches the walk on or off.
    void Command1_Click();
    // Closes the window, from full screen too, which ends the program.
    void quit();
    // The loop that runs the walk.
    WalkLoop& walkLoop() { return *walk; }
    // How many passes have run since the window opened.
    quint64 passCount() const;
    // The choices kept across runs.
    Preferences& preferences() { return kept; }
    // Recording the walk as an animation.
    RecordingActions& recordingActions() { return *recordings; }

    // Runs the walk at this speed (passes a second, or fullSpeed) from the next frame on, with
    // the menu's check mark on it; chosen for this run only.
    void setSpeed(int passesPerSecond);

    // Scales the whole window, every place, size and font, by the factor (1 to the largest).
    void setZoom(int factor);
    int zoom() const { return factor; }
    // Whether the window at that zoom fits the available area of its screen.
    bool zoomFits(int factor) const;
    // The largest zoom up to the one wanted at which the window fits its screen.
    int fittingZoom(int wanted) const;
    // Shows the surface alone on the whole screen, or brings the window back as it was.
    void setFullScreen(bool on);
    bool isFullScreenShown() const;
    // The full-screen view of the surface; made on first use.
    FullScreenView& fullScreenView();

signals:
    // The zoom or the full-screen state changed.
    void viewChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildDesign();
    void addMenu();
    void Form_Load();
    void showFrame();
    // Sets the position labels from the last pass's text.
    void showPosition();
    void showRecordingTime(int seconds);

    WalkState& state;
    RandomSource& random;
    Preferences kept;
    SurfaceView* Picture1;
    QPushButton* Command1;
    PositionLabel* Label1;
    PositionLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    WalkLoop* walk;
    PictureActions* pictures;
    RecordingActions* recordings;
    MorvaneMenu* menu;
    QString designedTitle;
    FullScreenView* fullScreen = nullptr;
    // Whether the full-screen view hid the window, and where the window stood.
    bool hiddenUnderFullScreen = false;
    QPoint placeUnderFullScreen;
    int factor = 1;
};
