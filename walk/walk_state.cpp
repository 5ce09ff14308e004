/*
 * Prepares a walk state for its first step.
 */
#include "walk/walk_state.h"

#include "walk/uniform_random.h"

void WalkState::startUp(UniformRandom& random) {
    mark = Mark::dot;
    spacing = 1;
    colours = Colours::wholePalette;
    refresh = Refresh::never;
    heading = 0;
    // The + 1 lets x reach 320 itself.
    x = scaled(random.draw(), width + 1);
    y = scaled(random.draw(), height + 1);
}
