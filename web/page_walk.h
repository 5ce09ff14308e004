#pragma once

#include "walk/random_source.h"
#include "walk/raster.h"
#include "walk/walk_state.h"
#include "walk/walk_turns.h"

#include <cstdint>

// The walk of the page: its state, random source, raster and turns, on the browser's clock or on
// a simulated one that a run moves itself, as a run without a display moves the program's. With a
// seed the random source reseeds from the seed plus the simulated nanoseconds, as with --seed.
class PageWalk final {
public:
    // How long a recording moves the simulated clock on between two turns, and a picture between
    // two passes: the command line's steps.
    static constexpr std::int64_t turnStepNs = 1'000'000;
    static constexpr std::int64_t passStepNs = 1'000;

    // A walk in its start-up state; simulated, it turns on the simulated clock from 0.
    PageWalk(bool seeded, std::uint64_t seed, bool simulated);

    WalkState state;
    RandomSource random;
    Raster pixels;
    WalkTurns turns;

    // The simulated clock now.
    static std::int64_t simulatedNow();
    // Moves the simulated clock on.
    static void advance(std::int64_t ns);
};

// The page's walk, once walkBegin has made it.
PageWalk& pageWalk();
