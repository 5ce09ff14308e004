#pragma once

#include "walk/walk_turns.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <utility>

class Raster;
class RandomSource;
struct WalkState;

// The animation loop: while it runs, one timer drives turns of passes on the walk, paced by a
// frame schedule, and after each turn that a frame is due for it signals that the frame is due,
// for the views to show and a recording to keep. Events that arrive during a turn wait for it to
// end, so a pass is never interrupted and none is left half done.
class WalkLoop final : public QObject {
    Q_OBJECT

public:
    // The nanoseconds between two frames of the screen the walk is shown on, read at each start.
    using FrameInterval = std::function<std::int64_t()>;

    // State, random source and pixels outlive the loop. Frames come 60 a second until told
    // otherwise.
    WalkLoop(WalkState& state, RandomSource& random, Raster& pixels, FrameSchedule::Clock clock,
             QObject* parent = nullptr);

    // Where the frame interval comes from, from the next start on.
    void setFrameInterval(FrameInterval interval) { frameInterval = std::move(interval); }

    // Starts running turns, from the frame after now.
    void start();
    // Stops at once and signals one more frame, so that the views show the last pass.
    void stop();
    bool isRunning() const { return running; }
    // Caps the walk at this many passes a second, or lifts the cap with fullSpeed; from the next
    // frame on, and across stop and start.
    void setPassRate(int passesPerSecond);
    int passRate() const { return turns.schedule().passRate(); }

    // The loop's clock now, in nanoseconds.
    qint64 now() const { return turns.schedule().now(); }
    // Whether the loop runs on the system's clock, rather than on a simulated one.
    bool realTime() const { return turns.schedule().realTime(); }
    // Signals a frame due now, so that every view shows the walk as it stands.
    void showFrameNow();

    // One turn: the passes due now, then the frame if one is due, then the wait for the next.
    void runTurn();
    // Runs this many passes at once, outside the schedule.
    void runPassesNow(qint64 count);

    // The position text of the last pass.
    const PositionText& positionText() const { return turns.positionText(); }
    // Whether a pass wrote the position text since the last call.
    bool takePositionChanged() { return turns.takePositionChanged(); }
    // How many passes have run since the loop was made.
    quint64 passCount() const { return turns.passCount(); }

signals:
    // A frame is due: the walk as it stands is to be shown, at the frame's deadline in the clock's
    // nanoseconds.
    void frameDue(qint64 deadlineNs);

private:
    void scheduleNextTurn();

    FrameInterval frameInterval;
    WalkTurns turns;
    QTimer timer;
    bool running = false;
};
