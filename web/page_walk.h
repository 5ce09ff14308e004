#pragma once

#include "cli/walk_changes.h"
#include "walk/random_source.h"
#include "walk/raster.h"
#include "walk/walk_state.h"
#include "walk/walk_turns.h"

#include <cstdint>

// The walk of the page: its state, random source, raster and turns, on the browser's clock or on
// a simulated one that a run moves itself, as a run without a display moves the program's. Every
// walk of the page is seeded, as with --seed, so that its address can replay it.
class PageWalk final {
public:
    // A walk in its start-up state; simulated, it turns on the simulated clock from 0.
    PageWalk(std::uint64_t seed, bool simulated);

    WalkState state;
    RandomSource random;
    Raster pixels;
    WalkTurns turns;
    // The changes made to the settings since the start, and those a link asks to replay.
    WalkChanges made;
    WalkChanges replayed;
    int background = 1;

    // The simulated clock now.
    static std::int64_t simulatedNow();
    // Moves the simulated clock on.
    static void advance(std::int64_t ns);
};

// The page's walk, once walkBegin has made it.
PageWalk& pageWalk();
