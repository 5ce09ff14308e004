#pragma once

#include "walk/always_inline.h"
#include "walk/colour.h"
#include "walk/drawing_surface.h"
#include "walk/uniform_random.h"
#include "walk/walk_state.h"

#include <cstddef>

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
    MORVANE_ALWAYS_INLINE void step() {
        Step working(state, random, surface);
        working.step();
        working.store(state);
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
        , x(shared.x)
        , y(shared.y)
        , heading(shared.heading)
        , colourIndex(shared.colourIndex)
        , mark(shared.mark)
        , spacing(shared.spacing)
        , refresh(shared.refresh)
        , colours(shared.colours) {}

    void store(WalkState& shared) const {
        shared.x = x;
        shared.y = y;
        shared.heading = heading;
        shared.colourIndex = colourIndex;
    }

    // One engine step: clears when every step asks for it, reseeds, wanders, then moves and
    // marks by the heading.
    MORVANE_ALWAYS_INLINE void step() {
        if (refresh == Refresh::everyStep) surface.clear();
        random.reseed();
        chooseMoves();
        move();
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
    MORVANE_ALWAYS_INLINE void chooseMoves() {
        const int r = random.below(3);
        if (r == 1) move();
        if (r == 2) {
            pickHeading();
            move();
        }
    }

    // Picks a new heading, 0..8.
    MORVANE_ALWAYS_INLINE void pickHeading() { heading = random.below(9); }

    // Moves by the heading, picking one first if it is 0, then paints the mark.
    MORVANE_ALWAYS_INLINE void move() {
        if (heading == 0) pickHeading();
        if (heading >= 0 && heading <= 8) {
            const Move offset = headings[heading];
            x += offset.dx * spacing;
            y += offset.dy * spacing;
        }
        leaveMark();
    }

    // Picks the colour, wraps the position, then paints the mark there.
    MORVANE_ALWAYS_INLINE void leaveMark() {
        pickColour();
        wrap();
        drawMark();
    }

    // Reseeds, then picks the palette index of the next mark from the colour set.
    MORVANE_ALWAYS_INLINE void pickColour() {
        random.reseed();
        constexpr int wholeCount = static_cast<int>(wholePaletteIndices.size());
        constexpr int brightCount = static_cast<int>(whiteAndYellowIndices.size());
        // The whole palette's indices are in the palette's order: the number drawn is the index.
        if (colours == Colours::wholePalette) colourIndex = random.below(wholeCount);
        if (colours == Colours::whiteAndYellow)
            colourIndex =
                whiteAndYellowIndices[static_cast<std::size_t>(random.below(brightCount))];
    }

    // A position that left the area jumps to the opposite edge; both axes may jump in one call.
    MORVANE_ALWAYS_INLINE void wrap() {
        if (x > WalkState::width) {
            x = 0;
            clearOnWrap();
        }
        if (x < 0) {
            x = WalkState::width;
            clearOnWrap();
        }
        if (y > WalkState::height) {
            y = 0;
            clearOnWrap();
        }
        if (y < 0) {
            y = WalkState::height;
            clearOnWrap();
        }
    }

    MORVANE_ALWAYS_INLINE void clearOnWrap() {
        if (refresh == Refresh::onWrap) surface.clear();
    }

    // Paints a dot at the position, or a line to it from a random point.
    MORVANE_ALWAYS_INLINE void drawMark() {
        const ColourValue colour = paletteColour(colourIndex);
        if (mark == Mark::dot) {
            surface.dot(x, y, colour);
            return;
        }
        const int x1 = random.below(DrawingSurface::width);
        const int y1 = random.below(DrawingSurface::height);
        surface.line(x1, y1, x, y, colour);
    }

    Random& random;
    Surface& surface;
    int x;
    int y;
    int heading;
    int colourIndex;
    const Mark mark;
    const int spacing;
    const Refresh refresh;
    const Colours colours;
};
