/*
 * Drives the walk engine one step at a time on scripted random outcomes and compares what reaches
 * the surface, and in places the draws and reseeds in between, with exact expected lists. A test
 * sets the state, queues the outcomes in the order the step will ask for them, steps, then reads
 * the journal and the state. A step asks first for the wander outcome, which may call for a fresh
 * heading. Before each mark it then asks for a heading if the current one is 0, and for a colour.
 * Two tests use the real random source instead and check counts over many steps.
 */
#include "support/journal.h"
#include "support/recording_surface.h"
#include "support/scripted_random.h"
#include "support/test_walk_engine.h"
#include "walk/random_source.h"
#include "walk/walk_state.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// The palette index goes into the entry as its hex colour, placed last; the count of black marks
// at the end of the file matches on that ending.
std::string dotCall(int x, int y, int palette) {
    return "dot " + std::to_string(x) + " " + std::to_string(y) + " " +
           RecordingSurface::hex(paletteColour(palette));
}

// One engine wired to a scripted source and a recording surface, with the pixel at (100, 100)
// heading right and the default settings.
struct Rig {
    // The engine is already built when this body runs. It reads the state at each step, so these
    // values, and what a test changes later, still take effect.
    Rig() {
        state.mark = static_cast<Mark>(1);
        state.spacing = 1;
        state.refresh = static_cast<Refresh>(3);
        state.colours = static_cast<Colours>(1);
        state.heading = 3;
        state.x = 100;
        state.y = 100;
    }

    // What reached the surface, without the draws and reseeds.
    Calls surfaceCalls() const {
        Calls calls;
        for (const auto& entry : journal.all())
            if (entry != "draw" && entry != "reseed") calls.push_back(entry);
        return calls;
    }

    // The script must be used up after each step, so a test that steps twice queues outcomes
    // separately for each step.
    void step() {
        engine.step();
        EXPECT_TRUE(random.exhausted()) << "the engine drew less often than the test scripted";
    }

    // The order of the members matters: the source and the surface write to this one journal,
    // which puts their entries in a common order, and the engine needs all of them built before
    // it.
    Journal journal;
    ScriptedRandom random{journal};
    RecordingSurface surface{journal};
    WalkState state;
    TestWalkEngine engine{state, random, surface};
};

// Outcome r of 3: 0 gives one mark, 1 gives two on the current heading, 2 picks a fresh heading
// and gives two.
constexpr std::pair<int, int> wander(int r) {
    return {r, 3};
}
// Outcome h of 9, so a picked heading lies between 0 and 8.
constexpr std::pair<int, int> heading(int h) {
    return {h, 9};
}
// Outcome k of 16, which colour set 1 uses directly as the palette index.
constexpr std::pair<int, int> colour(int k) {
    return {k, 16};
}

} // namespace

TEST(EngineStep, MovesByTheHeadingTable) {
    struct Case {
        int heading, spacing, dx, dy;
    };
    // Headings 1 to 4 move, 5 to 8 leave the pixel in place at whatever spacing. The spacing
    // applies to both axes: heading 2 with spacing 3 goes from (100, 100) to (103, 97), since y
    // grows downwards.
    const Case cases[] = {{1, 1, 0, -1}, {2, 1, 1, -1}, {3, 1, 1, 0}, {4, 1, 1, 1}, {5, 1, 0, 0},
                          {6, 4, 0, 0},  {7, 1, 0, 0},  {8, 6, 0, 0}, {4, 6, 6, 6}, {2, 3, 3, -3}};
    for (const auto& c : cases) {
        SCOPED_TRACE("heading " + std::to_string(c.heading) + ", spacing " +
                     std::to_string(c.spacing));
        Rig rig;
        rig.state.heading = c.heading;
        rig.state.spacing = c.spacing;
        rig.random.then({wander(0), colour(9)});
        rig.step();
        EXPECT_EQ(rig.surfaceCalls(), Calls{dotCall(100 + c.dx, 100 + c.dy, 9)});
        EXPECT_EQ(rig.state.heading, c.heading);
        EXPECT_EQ(rig.state.colourIndex, 9);
    }
}

TEST(EngineStep, WanderChoiceGivesOneOrTwoMarks) {
    Rig once;
    once.random.then({wander(0), colour(1)});
    once.step();
    EXPECT_EQ(once.surfaceCalls(), Calls{dotCall(101, 100, 1)});

    Rig twice;
    // The heading stays 3 for both moves, 100 to 101 to 102, and each mark draws its own colour.
    twice.random.then({wander(1), colour(1), colour(2)});
    twice.step();
    EXPECT_EQ(twice.surfaceCalls(), (Calls{dotCall(101, 100, 1), dotCall(102, 100, 2)}));
    EXPECT_EQ(twice.state.heading, 3);
}

TEST(EngineStep, FreshHeadingDrivesBothMovesInDrawOrder) {
    Rig rig;
    rig.random.then({wander(2), heading(4), colour(5), colour(6)});
    rig.step();
    // One reseed covers the wander draw and the heading draw together, while each colour draw has
    // a reseed of its own. The heading is drawn once and used for both moves.
    const Calls expected{"reseed", "draw", "draw",
                         "reseed", "draw", dotCall(101, 101, 5),
                         "reseed", "draw", dotCall(102, 102, 6)};
    EXPECT_EQ(rig.journal.all(), expected);
    EXPECT_EQ(rig.state.heading, 4);
}

TEST(EngineStep, FreshStopHeadingKeepsThePixelInPlace) {
    Rig rig;
    // Heading 7 does not move but is not 0 either, so no further heading is drawn and both marks
    // fall on the same pixel.
    rig.random.then({wander(2), heading(7), colour(1), colour(2)});
    rig.step();
    EXPECT_EQ(rig.surfaceCalls(), (Calls{dotCall(100, 100, 1), dotCall(100, 100, 2)}));
}

TEST(EngineStep, HeadingZeroIsPickedAgainBeforeEachMove) {
    Rig rig;
    rig.state.heading = 0;
    // The pick is made once per move, not repeated until it differs from 0: drawing 0 again paints
    // in place and leaves 0 for the next step.
    rig.random.then({wander(0), heading(0), colour(3)});
    rig.step();
    EXPECT_EQ(rig.surfaceCalls(), Calls{dotCall(100, 100, 3)});
    EXPECT_EQ(rig.state.heading, 0);

    rig.journal.clear();
    // The first heading belongs to wander outcome 2 and gives 0, so another is drawn before the
    // first move. That is 0 too, so the mark stays at (100, 100). The third, before the second
    // move, is 1 and leads to y = 99.
    rig.random.then({wander(2), heading(0), heading(0), colour(4), heading(1), colour(5)});
    rig.step();
    EXPECT_EQ(rig.surfaceCalls(), (Calls{dotCall(100, 100, 4), dotCall(100, 99, 5)}));
    EXPECT_EQ(rig.state.heading, 1);
}

TEST(EngineStep, WrapsToTheOppositeEdge) {
    struct Case {
        int x, y, heading, spacing, wrappedX, wrappedY, wraps;
    };
    // Positions run from 0 to 320 and from 0 to 200, both ends included. A move past an edge lands
    // on the opposite edge itself, without carrying the overshoot: 318 + 6 = 324 gives 0, and 2 -
    // 6 = -4 gives 200. The axes wrap independently, so leaving through a corner counts as 2.
    const Case cases[] = {
        {318, 100, 3, 6, 0, 100, 1}, {320, 100, 3, 1, 0, 100, 1}, {319, 100, 3, 1, 320, 100, 0},
        {100, 2, 1, 6, 100, 200, 1}, {100, 1, 1, 1, 100, 0, 0},   {320, 0, 2, 1, 0, 200, 2},
        {100, 200, 4, 1, 101, 0, 1}, {320, 200, 4, 1, 0, 0, 2},   {320, 200, 8, 5, 320, 200, 0},
    };
    for (const auto& c : cases) {
        for (const int refresh : {1, 3}) {
            SCOPED_TRACE("from " + std::to_string(c.x) + "," + std::to_string(c.y) + " heading " +
                         std::to_string(c.heading) + " refresh " + std::to_string(refresh));
            Rig rig;
            rig.state.x = c.x;
            rig.state.y = c.y;
            rig.state.heading = c.heading;
            rig.state.spacing = c.spacing;
            rig.state.refresh = static_cast<Refresh>(refresh);
            rig.random.then({wander(0), colour(12)});
            rig.step();
            // With refresh 1 every wrapped axis clears once before the dot, so a corner gives two
            // clears; with refresh 3 a wrap clears nothing.
            Calls expected(refresh == 1 ? c.wraps : 0, "clear");
            expected.push_back(dotCall(c.wrappedX, c.wrappedY, 12));
            EXPECT_EQ(rig.surfaceCalls(), expected);
        }
    }
}

TEST(EngineStep, RefreshAllTheTimeClearsBeforeEveryStepOnly) {
    Rig rig;
    rig.state.refresh = static_cast<Refresh>(2);
    // Starting on the right edge makes the first move wrap, which shows that refresh 2 adds no
    // clear for the wrap and that one clear serves both marks.
    rig.state.x = 320;
    rig.random.then({wander(1), colour(1), colour(2)});
    rig.step();
    EXPECT_EQ(rig.journal.all().front(), "clear");
    EXPECT_EQ(rig.surfaceCalls(), (Calls{"clear", dotCall(0, 100, 1), dotCall(1, 100, 2)}));
}

TEST(EngineStep, NeverRefreshingRecordsOnlyDots) {
    Journal journal;
    RandomSource random;
    RecordingSurface surface(journal);
    WalkState state;
    state.startUp(random);
    TestWalkEngine engine(state, random, surface);
    for (int i = 0; i < 2000; ++i) {
        // Emptying the journal here makes the counts below apply to a single step.
        journal.clear();
        engine.step();
        EXPECT_EQ(journal.count("clear"), 0);
        EXPECT_EQ(journal.count("line"), 0);
        const int dots = journal.count("dot");
        ASSERT_TRUE(dots == 1 || dots == 2) << dots << " dots in step " << i;
    }
}

TEST(EngineStep, LinesStartAtARandomPointInsideTheArea) {
    // The largest float below 1 tests the upper end of the range: times 320 it is just under 320
    // and is cut to 319, and times 200 it gives 199. A line therefore never starts at 320 or 200,
    // though the pixel itself can stand there.
    const float largest = std::nextafter(1.0f, 0.0f);
    Rig rig;
    rig.state.mark = static_cast<Mark>(2);
    rig.state.refresh = static_cast<Refresh>(1);
    rig.state.x = 320;
    rig.random.then({wander(0), colour(14)});
    rig.random.thenRaw({largest, largest});
    rig.step();
    // The two draws for the start point come after the colour and the clear, without a reseed of
    // their own. The line ends at the moved pixel, whose x went from 321 to 0.
    const Calls expected{
        "reseed", "draw",
        "reseed", "draw",
        "clear",  "draw",
        "draw",   "line 319 199 0 100 " + RecordingSurface::hex(paletteColour(14))};
    EXPECT_EQ(rig.journal.all(), expected);

    Rig origin;
    origin.state.mark = static_cast<Mark>(2);
    origin.random.then({wander(0), colour(2)});
    origin.random.thenRaw({0.0f, 0.0f});
    origin.step();
    EXPECT_EQ(origin.surfaceCalls(),
              Calls{"line 0 0 101 100 " + RecordingSurface::hex(paletteColour(2))});
}

TEST(EngineStep, ColourSetsPickTheirPaletteIndices) {
    struct Case {
        int colours, outcome, of, palette;
    };
    // Set 1 takes the outcome as the index; set 2 draws from three and maps 0, 1, 2 to the indices
    // 0, 14, 15.
    const Case cases[] = {{1, 0, 16, 0}, {1, 7, 16, 7}, {1, 15, 16, 15},
                          {2, 0, 3, 0},  {2, 1, 3, 14}, {2, 2, 3, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE("set " + std::to_string(c.colours) + " outcome " + std::to_string(c.outcome));
        Rig rig;
        rig.state.colours = static_cast<Colours>(c.colours);
        rig.random.then({wander(0), {c.outcome, c.of}});
        rig.step();
        EXPECT_EQ(rig.state.colourIndex, c.palette);
        EXPECT_EQ(rig.surfaceCalls(), Calls{dotCall(101, 100, c.palette)});
    }
}

TEST(EngineStep, CodesOutsideTheTablesChangeNothing) {
    for (const int colours : {0, 3}) {
        Rig rig;
        rig.state.colours = static_cast<Colours>(colours);
        rig.state.colourIndex = 7;
        // An unknown colour set still reseeds before the mark but draws nothing, so the mark keeps
        // index 7.
        rig.random.then({wander(0)});
        rig.step();
        EXPECT_EQ(rig.journal.all(), (Calls{"reseed", "draw", "reseed", dotCall(101, 100, 7)}));
    }
    for (const int heading : {-1, 9}) {
        Rig rig;
        rig.state.heading = heading;
        // No heading is scripted: unlike 0, a heading outside the table is not picked again, and
        // the mark is painted in place.
        rig.random.then({wander(0), colour(1)});
        rig.step();
        EXPECT_EQ(rig.surfaceCalls(), Calls{dotCall(100, 100, 1)});
    }
    for (const int refresh : {0, 4}) {
        Rig rig;
        rig.state.refresh = static_cast<Refresh>(refresh);
        // The wrap from 321 to 0 still happens; just the clear is left out.
        rig.state.x = 320;
        rig.random.then({wander(0), colour(1)});
        rig.step();
        EXPECT_EQ(rig.surfaceCalls(), Calls{dotCall(0, 100, 1)});
    }
}

TEST(EngineStep, BrightSetPaintsAboutOneMarkInThreeBlack) {
    Journal journal;
    RandomSource random;
    RecordingSurface surface(journal);
    WalkState state;
    state.startUp(random);
    state.colours = static_cast<Colours>(2);
    TestWalkEngine engine(state, random, surface);
    for (int i = 0; i < 30000; ++i)
        engine.step();
    const double marks = journal.count("dot");
    int black = 0;
    for (const auto& entry : journal.all())
        black += entry.ends_with(RecordingSurface::hex(paletteColour(0)));
    // With at least 30000 marks, independent draws spread by about sqrt(2/9 / 30000) = 0.0027, so
    // a tolerance of 0.01 leaves more than three times that.
    EXPECT_NEAR(black / marks, 1.0 / 3.0, 0.01);
}
