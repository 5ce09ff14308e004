#pragma once

#include "walk/uniform_random.h"
#include "walk/walk_state.h"
#include "walk/always_inline.h"
#include "walk/colour.h"
#include "walk/drawing_surface.h"

// The engine step: moves the main pixel by its heading once or twice and leaves a mark after
// each move. It owns nothing; state, random source and surface belong to its caller.
//
// Random is UniformRandom or a class derived from it, Surface DrawingSurface or a class derived
// from it. With final classes (the window's source and raster) every call is direct and the
// whole step compiles into one piece; with the interfaces, tests drive it through doubles.
template <class Random, class Surface> class BasicWalkEngine final {
public:
    BasicWalkEngine(WalkState& state, Random& random, Surface& surface)
        : state(state)
        , random(random)
        , surface(surface) {}

    // One engine step.
    MORVANE_ALWAYS_INLINE void DPEngine() {
        Step step(state, random, surface);
        step.DPEngine();
        step.store(state);
    }

private:
    class Step;

    WalkState& state;
    Random& random;
    Surface& surface;
};

// The engine's procedures, on a copy of the walk state taken for one step and stored back at its
// end. The copy lives only inside the step, so the compiler keeps it in registers while the
// surface is written; for that every procedure is inlined into the step (an out-of-line call
// would take the copy's address and send it back to memory).
template <class Random, class Surface> class BasicWalkEngine<Random, Surface>::Step final {
public:
    Step(const WalkState& shared, Random& random, Surface& surface)
        : random(random)
        , surface(surface)
        , xpos(shared.xpos)
        , ypos(shared.ypos)
        , direction(shared.direction)
        , pixcolor(shared.pixcolor)
        , drawobject(shared.drawobject)
        , pixelspacing(shared.pixelspacing)
        , refreshmode(shared.refreshmode)
        , colorset(shared.colorset) {}

    void store(WalkState& shared) const {
        shared.xpos = xpos;
        shared.ypos = ypos;
        shared.direction = direction;
        shared.pixcolor = pixcolor;
    }

    // One engine step: clears when every step asks for it, reseeds, wanders, then moves and
    // marks by the heading.
    MORVANE_ALWAYS_INLINE void DPEngine() {
        if (refreshmode == WalkState::refreshEveryStep) surface.Cls();
        random.reseed();
        rnd4();
        rnd10choice(direction);
    }

private:
    struct Move {
        int dx;
        int dy;
    };
    // Change of position per unit of spacing for headings 0..8; the walk never moves left.
    static constexpr Move headings[9] = {{0, 0}, {0, -1}, {1, -1}, {1, 0}, {1, 1},
                                         {0, 0}, {0, 0},  {0, 0},  {0, 0}};

    // Wanders: no extra move, one extra move, or a new heading and one extra move.
    MORVANE_ALWAYS_INLINE void rnd4() {
        const int r = random.below(3);
        if (r == 1) rnd10choice(direction);
        if (r == 2) {
            rnd10();
            rnd10choice(direction);
        }
    }

    // Picks a new heading, 0..8.
    MORVANE_ALWAYS_INLINE void rnd10() { direction = random.below(9); }

    // Moves by the heading, picking one first if it is 0, then paints the mark.
    MORVANE_ALWAYS_INLINE void rnd10choice(int& Rnd10c) {
        if (Rnd10c == 0) rnd10();
        if (Rnd10c >= 0 && Rnd10c <= 8) {
            const Move move = headings[Rnd10c];
            xpos += move.dx * pixelspacing;
            ypos += move.dy * pixelspacing;
        }
        drawpic();
    }

    // Picks the colour, wraps the position, then paints the mark there.
    MORVANE_ALWAYS_INLINE void drawpic() {
        colorpic();
        poscheck();
        drawnewpix();
    }

    // Reseeds, then picks the palette index of the next mark from the colour set.
    MORVANE_ALWAYS_INLINE void colorpic() {
        random.reseed();
        if (colorset == WalkState::colourWholePalette) pixcolor = random.below(16);
        if (colorset == WalkState::colourWhiteYellow) {
            pixcolor = random.below(3);
            if (pixcolor == 1) pixcolor = 14;
            if (pixcolor == 2) pixcolor = 15;
        }
    }

    // A position that left the area jumps to the opposite edge; both axes may jump in one call.
    MORVANE_ALWAYS_INLINE void poscheck() {
        if (xpos > WalkState::width) {
            xpos = 0;
            clsWhenWrapping();
        }
        if (xpos < 0) {
            xpos = WalkState::width;
            clsWhenWrapping();
        }
        if (ypos > WalkState::height) {
            ypos = 0;
            clsWhenWrapping();
        }
        if (ypos < 0) {
            ypos = WalkState::height;
            clsWhenWrapping();
        }
    }

    MORVANE_ALWAYS_INLINE void clsWhenWrapping() {
        if (refreshmode == WalkState::refreshOnWrap) surface.Cls();
    }

    // Paints a dot at the position, or a line to it from a random point.
    MORVANE_ALWAYS_INLINE void drawnewpix() {
        const ColourValue colour = QBColor(pixcolor);
        if (drawobject == WalkState::drawDots) {
            surface.PSet(xpos, ypos, colour);
            return;
        }
        const int x1 = random.below(DrawingSurface::width);
        const int y1 = random.below(DrawingSurface::height);
        surface.Line(x1, y1, xpos, ypos, colour);
    }

    Random& random;
    Surface& surface;
    int xpos;
    int ypos;
    int direction;
    int pixcolor;
    const int drawobject;
    const int pixelspacing;
    const int refreshmode;
    const int colorset;
};
