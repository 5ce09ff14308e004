/*
 * Runs one step of the walk: DPEngine clears if the mode asks for it, reseeds, lets rnd4 add an
 * extra move, then makes the move that every step has. A move changes the position in rnd10choice,
 * then drawpic picks the colour, wraps the position and draws, in that order. What lasts between
 * steps is kept in the caller's WalkState.
 */
#include "walk_engine.h"

#include "drawing_surface.h"
#include "uniform_random.h"
#include "walk_state.h"

namespace {

constexpr int refreshOnWrap = 1;
constexpr int refreshEveryStep = 2;

struct Move {
    int dx;
    int dy;
};

// Change of position per unit of spacing for headings 0..8; the walk never moves left.
constexpr Move headings[9] = {{0, 0}, {0, -1}, {1, -1}, {1, 0}, {1, 1},
                              {0, 0}, {0, 0},  {0, 0},  {0, 0}};

} // namespace

WalkEngine::WalkEngine(WalkState& state, UniformRandom& random, DrawingSurface& surface)
    : state(state)
    , random(random)
    , surface(surface) {}

void WalkEngine::DPEngine() {
    if (state.refreshmode == refreshEveryStep) surface.Cls();
    random.reseed();
    rnd4();
    rnd10choice(state.direction);
}

void WalkEngine::rnd4() {
    // A 1 adds a move on the present heading, a 2 one on a new heading; otherwise the step has a
    // single move.
    const int r = scaled(random.draw(), 3);
    if (r == 1) rnd10choice(state.direction);
    if (r == 2) {
        rnd10();
        rnd10choice(state.direction);
    }
}

void WalkEngine::rnd10() {
    state.direction = scaled(random.draw(), 9);
}

void WalkEngine::rnd10choice(int& Rnd10c) {
    // Rnd10c refers to state.direction, so the heading drawn here is the one used below. If it is
    // 0 again, the mark is drawn without a move.
    if (Rnd10c == 0) rnd10();
    if (Rnd10c >= 0 && Rnd10c <= 8) {
        const Move move = headings[Rnd10c];
        state.xpos += move.dx * state.pixelspacing;
        state.ypos += move.dy * state.pixelspacing;
    }
    drawpic();
}

void WalkEngine::drawpic() {
    colorpic();
    poscheck();
    drawnewpix();
}

void WalkEngine::colorpic() {
    random.reseed();
    if (state.colorset == 1) state.pixcolor = scaled(random.draw(), 16);
    if (state.colorset == 2) {
        state.pixcolor = scaled(random.draw(), 3);
        if (state.pixcolor == 1) state.pixcolor = 14;
        if (state.pixcolor == 2) state.pixcolor = 15;
    }
}

// A position that left the area jumps to the opposite edge; both axes may jump in one call.
void WalkEngine::poscheck() {
    // The overshoot is dropped: with spacing 3, 319 becomes 322 and then 0, while 320 itself
    // stays.
    if (state.xpos > WalkState::width) {
        state.xpos = 0;
        clsWhenWrapping();
    }
    if (state.xpos < 0) {
        state.xpos = WalkState::width;
        clsWhenWrapping();
    }
    if (state.ypos > WalkState::height) {
        state.ypos = 0;
        clsWhenWrapping();
    }
    if (state.ypos < 0) {
        state.ypos = WalkState::height;
        clsWhenWrapping();
    }
}

void WalkEngine::clsWhenWrapping() {
    if (state.refreshmode == refreshOnWrap) surface.Cls();
}

void WalkEngine::drawnewpix() {
    const ColourValue colour = QBColor(state.pixcolor);
    if (state.drawobject == 1) {
        surface.PSet(state.xpos, state.ypos, colour);
        return;
    }
    const int x1 = scaled(random.draw(), DrawingSurface::width);
    const int y1 = scaled(random.draw(), DrawingSurface::height);
    surface.Line(x1, y1, state.xpos, state.ypos, colour);
}
