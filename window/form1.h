#pragma once

#include "design/zoom.h"
#include "loop/frame_schedule.h"
#include "settings/preferences.h"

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
struct OptionChoice;
struct WalkState;

// The main window: the drawing surface, the run toggle, the position labels and the menu, at a
// zoom of 1 to 4, and the full-screen view of the surface. It shows each frame that the walk's
// loop signals in every view.
class Form1 final : public QMainWindow {
    Q_OBJECT

public:
    // Whether a choice is remembered for the next run, as the menu's are, or holds for this run
    // only, as the command line's do.
    enum class Keeping { forThisRun, remembered };

    // Builds the window from its design and runs Form_Load; state and random outlive it. The
    // loop's frames follow the clock given.
    Form1(WalkState& state, RandomSource& random,
          FrameSchedule::Clock clock = FrameSchedule::steadyClock, QWidget* parent = nullptr);

    // Switches the walk on or off.
    void Command1_Click();
    // The button that switches the walk on or off.
    QPushButton& toggleButton() { return *Command1; }
    // The surface the walk draws on, at the window's zoom.
    SurfaceView& surface() { return *Picture1; }
    // Closes the window, from full screen too, which ends the program.
    void quit();
    // The loop that runs the walk.
    WalkLoop& walkLoop() { return *walk; }
    // How many passes have run since the window opened.
    quint64 passCount() const;
    // The choices kept across runs.
    Preferences& preferences() { return remembered; }
    // Recording the walk as an animation.
    RecordingActions& recordingActions() { return *recordings; }

    // Runs the walk at this speed (passes a second, or fullSpeed) from the next frame on, with
    // the menu's check mark on it.
    void setSpeed(int passesPerSecond, Keeping keeping = Keeping::forThisRun);
    // Chooses an option of the design's tables, or background 1..10, as its menu item does.
    void chooseOption(const OptionChoice& choice);
    void chooseBackground(int choice);

    // Scales the whole window, every place, size and font, by the factor (1 to the largest).
    void setZoom(int factor, Keeping keeping = Keeping::forThisRun);
    int zoom() const { return zoomFactor; }
    // Whether the window at that zoom fits the available area of its screen.
    bool zoomFits(int factor) const;
    // The largest zoom up to the one wanted at which the window fits its screen.
    int fittingZoom(int wanted) const;
    // Shows the surface alone on the whole screen, or brings the window back as it was.
    void setFullScreen(bool on);
    bool isFullScreenShown() const;
    // The full-screen view of the surface; made on first use.
    FullScreenView& fullScreenView();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildDesign();
    void addMenu();
    // Carries out the menu's choices.
    void connectMenu();
    // Shows the zoom and full-screen state in the menu.
    void showView();
    void Form_Load();
    void showFrame();
    // Sets the position labels from the last pass's text.
    void showPosition();
    void showRecordingTime(int seconds);

    WalkState& state;
    RandomSource& random;
    Preferences remembered;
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
    int zoomFactor = smallestZoom;
};
