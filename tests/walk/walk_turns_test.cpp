#include "walk/random_source.h"
#include "walk/raster.h"
#include "walk/walk_state.h"
#include "walk/walk_turns.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

// A walk whose random source reseeds from a fixed clock, so that two walks repeat each other,
// and whose turns read a clock that moves a microsecond at each look.
struct Walk {
    Walk() { state.startUp(random); }
    std::int64_t clockNs = 0;
    WalkState state;
    RandomSource random{[] { return std::uint64_t{42}; }};
    Raster pixels;
    WalkTurns turns{state, random, pixels, [this] { return clockNs += 1'000; }};
};

bool samePicture(const Raster& a, const Raster& b) {
    return std::equal(a.words(), a.words() + Raster::width * Raster::height, b.words());
}

} // namespace

// A frame's budget runs passes in runs between looks at the clock until the clock reaches its
// end, and they are the same passes as many run at once.
TEST(WalkTurns, ABudgetRunsPassesUntilTheClockReachesItsEnd) {
    Walk budgeted;
    budgeted.turns.runPassesUntil(50'000);
    const std::uint64_t run = budgeted.turns.passCount();
    EXPECT_EQ(run, 50u * FrameSchedule::passesBetweenClockReads) << "one look at the clock a run";
    Walk counted;
    counted.turns.runPassesNow(static_cast<std::int64_t>(run), [] {});
    EXPECT_EQ(budgeted.state, counted.state);
    EXPECT_TRUE(samePicture(budgeted.pixels, counted.pixels));

    Walk late;
    late.clockNs = 1'000'000;
    late.turns.runPassesUntil(0);
    EXPECT_EQ(late.turns.passCount(), std::uint64_t{FrameSchedule::passesBetweenClockReads})
        << "a budget already spent still runs one run of passes";
}
