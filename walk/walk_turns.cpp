#include "walk/walk_turns.h"

#include "walk/walk_pass.h"

#include <utility>

WalkTurns::WalkTurns(WalkState& state, RandomSource& random, Raster& pixels,
                     FrameSchedule::Clock clock, std::int64_t frameIntervalNs)
    : state(state)
    , random(random)
    , pixels(pixels)
    , frames(std::move(clock), frameIntervalNs) {}

// The passes of one turn run on a copy of the random source, stored back when they end: a copy
// that lives here only stays in registers, where the shared one would be reloaded after every
// call to the clock.
std::optional<std::int64_t> WalkTurns::runTurn() {
    frames.beginTurn();
    RandomSource source = random;
    RasterWalkEngine engine(state, source, pixels);
    std::uint64_t run = 0;
    while (frames.anotherPass()) {
        runPass(engine, state, text);
        source.passMade();
        ++run;
    }
    random = source;
    passes += run;
    return frames.endTurn();
}

void WalkTurns::runPassesUntil(std::int64_t endNs) {
    RandomSource source = random;
    RasterWalkEngine engine(state, source, pixels);
    std::uint64_t run = 0;
    do {
        for (int pass = 0; pass < FrameSchedule::passesBetweenClockReads; ++pass) {
            runPass(engine, state, text);
            source.passMade();
        }
        run += FrameSchedule::passesBetweenClockReads;
    } while (frames.now() < endNs);
    random = source;
    passes += run;
}

void WalkTurns::runPassesNow(std::int64_t count) {
    RandomSource source = random;
    RasterWalkEngine engine(state, source, pixels);
    for (std::int64_t pass = 0; pass < count; ++pass) {
        runPass(engine, state, text);
        source.passMade();
    }
    random = source;
    passes += static_cast<std::uint64_t>(count);
}
