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

// The engine steps of one pass.
inline constexpr int stepsPerPass = 3;
// The marks one step leaves at the most: one where it moves once, two where it moves twice.
inline constexpr int mostMarksPerStep = 2;

// One pass of the animation loop: the engine steps, then the position text. The steps run in a
// loop, one copy of the step's code: three inlined copies ran an eighth slower.
template <class Engine>
MORVANE_ALWAYS_INLINE void runPass(Engine& engine, const WalkState& state, PositionText& text) {
    for (int step = 0; step < stepsPerPass; ++step)
        engine.step();
    text.write(state.x, state.y);
}
