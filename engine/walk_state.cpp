/*
 * Sets the default settings, then draws xpos before ypos from the random source.
 */
#include "walk_state.h"

#include "uniform_random.h"

void WalkState::startUp(UniformRandom& random) {
    drawobject = 1;
    pixelspacing = 1;
    colorset = 1;
    refreshmode = 3;
    direction = 0;
    xpos = scaled(random.draw(), width + 1);
    ypos = scaled(random.draw(), height + 1);
}
