#include "walk/walk_state.h"

#include "walk/uniform_random.h"

void WalkState::startUp(UniformRandom& random) {
    drawobject = drawDots;
    pixelspacing = 1;
    colorset = colourWholePalette;
    refreshmode = refreshNever;
    direction = 0;
    xpos = scaled(random.draw(), width + 1);
    ypos = scaled(random.draw(), height + 1);
}
