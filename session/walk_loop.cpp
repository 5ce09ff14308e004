#include "session/walk_loop.h"

#include "walk/walk_pass.h"

#include <utility>

namespace {

// A frame of a 60 Hz screen, as the window reads one off its screen: 10^9 / 60, rounded down.
constexpr std::int64_t sixtyAFrameNs = 16'666'666;

} // namespace

WalkLoop::WalkLoop(WalkState& state, RandomSource& random, Raster& pixels,
                   FrameSchedule::Clock clock, QObject* parent)
    : QObject(parent)
    , state(state)
    , random(random)
    , pixels(pixels)
    , frameInterval([] { return sixtyAFrameNs; })
    , schedule(std::move(clock)) {
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &WalkLoop::runTurn);
}

void WalkLoop::start() {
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
    emit frameDue(schedule.now());
}

// Stopped, the schedule only keeps the rate: the next start counts from its own frames.
void WalkLoop::setPassRate(int rate) {
    schedule.setPassRate(rate);
    if (isRunning()) scheduleNextTurn();
}

void WalkLoop::runTurn() {
    schedule.beginTurn();
    runDuePasses();
    if (const auto deadline = schedule.endTurn()) emit frameDue(*deadline);
    scheduleNextTurn();
}

// The passes of one turn run on a copy of the random source, stored back when they end: a copy
// that lives here only stays in registers, where the shared one would be reloaded after every
// call to the clock.
void WalkLoop::runDuePasses() {
    RandomSource source = random;
    RasterWalkEngine engine(state, source, pixels);
    quint64 run = 0;
    while (schedule.anotherPass()) {
        runPass(engine, state, text);
        ++run;
    }
    random = source;
    passes += run;
}

void WalkLoop::runPassesNow(qint64 count, const std::function<void()>& afterEachPass) {
    RasterWalkEngine engine(state, random, pixels);
    for (qint64 pass = 0; pass < count; ++pass) {
        runPass(engine, state, text);
        afterEachPass();
    }
    passes += static_cast<quint64>(count);
}

void WalkLoop::scheduleNextTurn() {
    const std::int64_t wait = schedule.sleepNs();
    timer.start(static_cast<int>((wait + 999'999) / 1'000'000));
}
