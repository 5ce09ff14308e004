/*
 * Runs the walk engine for many steps under each combination of settings and checks that its state
 * and its marks stay within their limits, then checks separately that headings picked after a
 * reseed are evenly spread. The surface paints nothing: it counts marks and those out of bounds,
 * and the test reads both counts after the run. State, surface and engine are new for each
 * combination, while one random source runs on through them all, so its state carries over from
 * one combination to the next.
 */
#include "support/test_walk_engine.h"
#include "walk/drawing_surface.h"
#include "walk/random_source.h"
#include "walk/walk_state.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace {

// A surface that only checks that every mark lies where the engine may put it.
class BoundsCheckingSurface final : public DrawingSurface {
public:
    void clear() override {}
    void dot(int x, int y, ColourValue) override {
        ++marks;
        // The limits include 320 and 200, one past the last column and row, because the walk may
        // stand there.
        if (x < 0 || x > 320 || y < 0 || y > 200) ++outside;
    }
    void line(int x1, int y1, int x2, int y2, ColourValue) override {
        ++marks;
        // A line must start inside the area, up to 319 and 199, while its end may lie on the
        // column or row just past it.
        if (x1 < 0 || x1 > 319 || y1 < 0 || y1 > 199) ++outside;
        if (x2 < 0 || x2 > 320 || y2 < 0 || y2 > 200) ++outside;
    }
    void setBackground(ColourValue) override {}
    ColourValue background() const override { return 0; }

    long marks = 0;
    long outside = 0;
};

bool allowedColour(int colours, int colourIndex) {
    if (colours == 2) return colourIndex == 0 || colourIndex == 14 || colourIndex == 15;
    return colourIndex >= 0 && colourIndex <= 15;
}

} // namespace

TEST(EngineStress, EveryCombinationOfSettingsStaysInBounds) {
    constexpr int stepsPerCombination = 50000;
    RandomSource random;
    for (int mark : {1, 2})
        for (int refresh : {1, 2, 3})
            for (int spacing = 1; spacing <= 6; ++spacing)
                for (int colours : {1, 2}) {
                    SCOPED_TRACE("draw " + std::to_string(mark) + " refresh " +
                                 std::to_string(refresh) + " spacing " + std::to_string(spacing) +
                                 " colours " + std::to_string(colours));
                    WalkState state;
                    state.startUp(random);
                    // Set after startUp, so that nothing it does to the state can replace the
                    // settings under test.
                    state.mark = static_cast<Mark>(mark);
                    state.refresh = static_cast<Refresh>(refresh);
                    state.spacing = spacing;
                    state.colours = static_cast<Colours>(colours);
                    BoundsCheckingSurface surface;
                    TestWalkEngine engine(state, random, surface);
                    int faults = 0;
                    // Ends after the first faulty step, so the message below shows the state as
                    // that step left it. The mark count may then fall short as well.
                    for (int step = 0; step < stepsPerCombination && faults == 0; ++step) {
                        engine.step();
                        faults += state.x < 0 || state.x > 320;
                        faults += state.y < 0 || state.y > 200;
                        faults += state.heading < 0 || state.heading > 8;
                        faults += !allowedColour(colours, state.colourIndex);
                    }
                    EXPECT_EQ(faults, 0) << "at x " << state.x << " y " << state.y << " heading "
                                         << state.heading << " colour " << state.colourIndex;
                    EXPECT_EQ(surface.outside, 0);
                    // Over the whole run a step must average between one and two marks, here 50000
                    // to 100000 in total.
                    EXPECT_GE(surface.marks, stepsPerCombination);
                    EXPECT_LE(surface.marks, 2 * stepsPerCombination);
                }
}

// With a clock that never moves, the draws that follow each reseed are fixed, so this is
// deterministic; a chi-square bound of 26.1 (8 degrees of freedom, p = 0.001) holds them.
TEST(EngineStress, FreshHeadingsAreEvenlySpread) {
    for (const RandomSource::Clock clock :
         {RandomSource::Clock{[] { return std::uint64_t{1'700'000'000'000'000'000}; }},
          RandomSource::Clock{[] {
              // Static, so the count lasts between calls without a capture. It moves by 1000 a
              // reading whatever the real time, which keeps this case as repeatable as the fixed
              // clock.
              static std::uint64_t now = 0;
              return now += 1000;
          }}}) {
        RandomSource random(clock);
        constexpr int picks = 900000;
        std::array<int, 9> counts{};
        for (int i = 0; i < picks; ++i) {
            random.reseed();
            ++counts[static_cast<std::size_t>(scaled(random.draw(), 9))];
        }
        double chiSquare = 0;
        const double expected = picks / 9.0;
        for (const int count : counts)
            chiSquare += (count - expected) * (count - expected) / expected;
        EXPECT_LT(chiSquare, 26.1);
    }
}
