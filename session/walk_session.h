#pragma once

#include "walk/random_source.h"
#include "walk/walk_state.h"
#include "walk/frame_schedule.h"
#include "session/preferences.h"
#include "walk/raster.h"
#include "session/walk_loop.h"

#include <QObject>

struct OptionChoice;

// The walk and its choices: the walk state, the random source, the raster the walk paints, the
// loop that runs it and the choices kept between runs. It is the program's one model: the window
// shows it, and a run without a display drives it alone. Every choice is made here, by the
// menu, the command line and the kept preferences alike, each through its one setter, and each
// change is signalled once.
class WalkSession final : public QObject {
    Q_OBJECT

public:
    // Whether a choice is kept for the next run, as the menu's are, or holds for this run only,
    // as the command line's do.
    enum class Keeping { forThisRun, remembered };

    // The loop's frames follow the clock given, and the random source reseeds from randomClock,
    // the system's clock unless one is given. The walk runs at the speed last kept, else at Full.
    explicit WalkSession(FrameSchedule::Clock clock = FrameSchedule::steadyClock,
                         RandomSource::Clock randomClock = nullptr, QObject* parent = nullptr);

    // Fills the walk state with its start-up values.
    void startUp();

    // Stores the choice, an entry of the design's tables, as its code in its group's field of the
    // walk state.
    void choose(const OptionChoice& choice);
    // Chooses background 1..10: bgchoice takes it, then bgcolor applies it.
    void setBackground(int choice);
    // Makes background arg1 (1..10) the surface's, erasing every mark, and shows it at once; any
    // other value does nothing.
    void bgcolor(int& arg1);
    // Runs the walk at this speed (passes a second, or fullSpeed) from the next frame on.
    void setSpeed(int passesPerSecond, Keeping keeping = Keeping::forThisRun);
    // The zoom of the window and of what is recorded, 1 to 4.
    void setZoom(int factor, Keeping keeping = Keeping::forThisRun);
    // Starts or stops the walk.
    void setRunning(bool on);

    const WalkState& walkState() const { return walk; }
    int speed() const { return loop.passRate(); }
    int zoom() const { return zoomFactor; }
    bool running() const { return walk.running; }

    Raster& raster() { return pixels; }
    const Raster& raster() const { return pixels; }
    WalkLoop& walkLoop() { return loop; }
    Preferences& preferences() { return kept; }

signals:
    void optionChosen(const OptionChoice& choice);
    void backgroundChanged(int choice);
    void speedChanged(int passesPerSecond);
    void zoomChanged(int factor);
    void runningChanged(bool on);

private:
    WalkState walk;
    RandomSource random;
    Raster pixels;
    Preferences kept;
    WalkLoop loop;
    int zoomFactor = 1;
};
