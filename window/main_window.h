#pragma once

#include "design/zoom.h"

#include <QMainWindow>
#include <QPoint>

class FullScreenView;
class MorvaneMenu;
class PictureActions;
class PositionLabel;
class QLabel;
class QPushButton;
class RecordingActions;
class SurfaceView;
class WalkSession;
struct WalkFrame;

// The main window, a view of the session: the drawing surface, the run toggle, the position
// labels and the menu, laid out at the session's zoom, and the full-screen view of the surface.
// It shows each frame the session's loop has due in the view on top.
class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    // Builds the window from its design and runs load; the session outlives it.
    explicit MainWindow(WalkSession& session, QWidget* parent = nullptr);

    // The button's handler: switches the walk on or off.
    void toggleWalk();
    // The button that switches the walk on or off.
    QPushButton& toggleButton() { return *toggle; }
    // The surface the walk is shown on, at the window's zoom.
    SurfaceView& surface() { return *surfaceView; }
    // Closes the window, from full screen too, which ends the program.
    void quit();
    // Recording the walk as an animation.
    RecordingActions& recordingActions() { return *recordings; }
    PictureActions& pictureActions() { return *pictures; }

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
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildDesign();
    void buildMenu();
    // Carries out the menu's own acts, and follows the session.
    void connectMenu();
    // Scales the whole window, every place, size and font, by the factor.
    void layOut(int factor);
    // Enables the zooms that fit and marks full screen in the menu.
    void updateViewItems();
    void load();
    // Shows the frame due in the view on top, and the labels under it.
    void paintFrame(const WalkFrame& frame);
    // Sets the position labels from the last pass's text.
    void showPosition();
    void showRecordingTime(int seconds);
    // Says, the first time only, that a choice could not be kept for the next run, and why.
    void sayChoiceNotKept(const QString& reason);

    WalkSession& session;
    SurfaceView* surfaceView;
    QPushButton* toggle;
    PositionLabel* xLabel;
    PositionLabel* yLabel;
    QLabel* xCaption;
    QLabel* yCaption;
    QLabel* stateLabel;
    PictureActions* pictures;
    RecordingActions* recordings;
    MorvaneMenu* menu;
    QString designedTitle;
    FullScreenView* fullScreen = nullptr;
    // Whether the full-screen view hid the window, and where the window stood.
    bool hiddenUnderFullScreen = false;
    QPoint placeUnderFullScreen;
    // The zoom the window is laid out at.
    int laidOutZoom = smallestZoom;
    bool toldChoiceNotKept = false;
    // Whether the frame being painted has a position the labels do not show yet.
    bool positionWaiting = false;
};
