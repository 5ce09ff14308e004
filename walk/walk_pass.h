#pragma once

#include "walk/always_inline.h"
#include "walk/position_text.h"
#include "walk/random_source.h"
#include "walk/raster.h"
#include "walk/walk_engine.h"
#include "walk/walk_state.h"

// The engine as the program runs it: the real random source on the in-memory raster, every call
// direct.
using RasterWalkEngine = BasicWalkEngine<RandomSource, Raster>;

// One pass of the animation loop: three engine steps, then the position text. The steps run in a
// loop, one copy of the step's code: three inlined copies ran an eighth slower.
template <class Engine>
MORVANE_ALWAYS_INLINE void runPass(Engine& engine, const WalkState& state, PositionText& text) {
    for (int step = 0; step < 3; ++step)
        engine.step();
    text.write(state.x, state.y);
}
