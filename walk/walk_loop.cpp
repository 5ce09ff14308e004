#include "walk/walk_loop.h"

#include "loop/walk_pass.h"

#include <utility>

WalkLoop::WalkLoop(WalkState& state, RandomSource& random, Raster& raster,
                   FrameInterval frameInterval, FrameSchedule::Clock clock, QObject* parent)
    : QObject(parent)
    , state(state)
    , random(random)
    , raster(raster)
    , frameInterval(std::move(frameInterval))
    , schedule(std::move(clock)) {
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &WalkLoop::runTurn);
}

void WalkLoop::start() {
    schedule.setFrameInterval(frameInterval());
    schedule.start(passesPerSecond);
    running = true;
    scheduleNextTurn();
}

void WalkLoop::stop() {
    timer.stop();
    running = false;
    showFrameNow();
}

void WalkLoop::showFrameNow() {
    emit frameShown(schedule.now());
}

void WalkLoop::setSpeed(int rate) {
    passesPerSecond = rate;
    if (!isRunning()) return; // the next start counts from its own frames
    schedule.setSpeed(rate);
    scheduleNextTurn();
}

void WalkLoop::runTurn() {
    schedule.beginTurn();
    runPasses();
    if (const auto deadline = schedule.endTurn()) emit frameShown(*deadline);
    scheduleNextTurn();
}

// The passes of one turn run on a copy of the random source, stored back when they end: a copy
// that lives here only stays in registers, where the shared one would be reloaded after every
// call to the clock.
void WalkLoop::runPasses() {
    RandomSource source = random;
    RasterWalkEngine engine(state, source, raster);
    quint64 run = 0;
    while (schedule.anotherPass()) {
        runPass(engine, state, text);
        ++run;
    }
    random = source;
    passes += run;
}

void WalkLoop::scheduleNextTurn() {
    const std::int64_t wait = schedule.sleepNs();
    timer.start(static_cast<int>((wait + 999'999) / 1'000'000));
}
