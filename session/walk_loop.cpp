/*
 * Runs the walk from a single-shot timer that each turn arms again. runTurn lets the turns run and
 * passes on a deadline they return as frameDue, then the sleep the schedule reports sets the next
 * timeout. start and setPassRate change the schedule first, so that this wait follows the new
 * pace.
 */
#include "session/walk_loop.h"

#include "design/frame_rate.h"

#include <utility>

WalkLoop::WalkLoop(WalkState& state, RandomSource& random, Raster& pixels,
                   FrameSchedule::Clock clock, QObject* parent)
    : QObject(parent)
    , frameInterval([] { return sixtyAFrameNs; })
    , turns(state, random, pixels, std::move(clock), sixtyAFrameNs) {
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &WalkLoop::runTurn);
}

void WalkLoop::start() {
    FrameSchedule& schedule = turns.schedule();
    schedule.setFrameInterval(frameInterval());
    schedule.start(schedule.passRate());
    running = true;
    scheduleNextTurn();
}

void WalkLoop::stop() {
    timer.stop();
    running = false;
    showFrameNow();
}

void WalkLoop::showFrameNow() {
    emit frameDue(turns.schedule().now());
}

// Stopped, the schedule only keeps the rate: the next start counts from its own frames.
void WalkLoop::setPassRate(int rate) {
    turns.schedule().setPassRate(rate);
    if (isRunning()) scheduleNextTurn();
}

void WalkLoop::runTurn() {
    if (const auto deadline = turns.runTurn()) emit frameDue(*deadline);
    scheduleNextTurn();
}

void WalkLoop::runPassesNow(qint64 count) {
    turns.runPassesNow(count);
}

void WalkLoop::scheduleNextTurn() {
    const std::int64_t wait = turns.schedule().sleepNs();
    // Rounded up to whole milliseconds, so that the timer is not set short of the wait: 1,200,000
    // ns gives 2,199,999 / 1,000,000, so 2 ms, and 0 gives 0.
    timer.start(static_cast<int>((wait + 999'999) / 1'000'000));
}
