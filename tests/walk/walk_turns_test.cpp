#include "design/frame_rate.h"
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
    WalkTurns turns{state, random, pixels, [this] { return clockNs += 1'000; }, sixtyAFrameNs};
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
    counted.turns.runPassesNow(static_cast<std::int64_t>(run));
    EXPECT_EQ(budgeted.state, counted.state);
    EXPECT_TRUE(samePicture(budgeted.pixels, counted.pixels));

    Walk late;
    late.clockNs = 1'000'000;
    late.turns.runPassesUntil(0);
    EXPECT_EQ(late.turns.passCount(), std::uint64_t{FrameSchedule::passesBetweenClockReads})
        << "a budget already spent still runs one run of passes";
}

namespace {

// A seeded walk whose turns read a clock that only the test moves.
struct SeededWalk {
    explicit SeededWalk(std::uint64_t seed)
        : random(RandomSource::seeded(seed)) {
        state.startUp(random);
    }
    std::int64_t clockNs = 0;
    WalkState state;
    RandomSource random;
    Raster pixels;
    WalkTurns turns{state, random, pixels, [this] { return clockNs; }, sixtyAFrameNs};
};

} // namespace

// One seed makes one walk: after the same passes, a walk run at once, one run at a capped speed
// in turns a millisecond apart, and one run at full speed in budgets show the same picture.
TEST(WalkTurns, ASeededWalkAfterPPassesIsTheSameHoweverItWasPaced) {
    for (const std::uint64_t seed : {std::uint64_t{0}, std::uint64_t{1029}, ~std::uint64_t{0}}) {
        SeededWalk capped(seed);
        capped.turns.schedule().start(200);
        while (capped.turns.passCount() < 1000) {
            capped.clockNs += 1'000'000;
            capped.turns.runTurn();
        }
        SeededWalk full(seed);
        while (full.turns.passCount() < capped.turns.passCount()) {
            full.clockNs += 1'000;
            full.turns.runPassesUntil(full.clockNs);
        }
        SeededWalk atOnce(seed);
        atOnce.turns.runPassesNow(static_cast<std::int64_t>(capped.turns.passCount()));
        EXPECT_EQ(atOnce.state, capped.state) << seed;
        EXPECT_TRUE(samePicture(atOnce.pixels, capped.pixels)) << seed;
        ASSERT_EQ(full.turns.passCount() % FrameSchedule::passesBetweenClockReads, 0u);
        SeededWalk asFull(seed);
        asFull.turns.runPassesNow(static_cast<std::int64_t>(full.turns.passCount()));
        EXPECT_TRUE(samePicture(asFull.pixels, full.pixels)) << seed;
    }
}

// Two seeds make two walks.
TEST(WalkTurns, TwoSeedsMakeTwoWalks) {
    SeededWalk one(1029);
    SeededWalk other(1030);
    one.turns.runPassesNow(1000);
    other.turns.runPassesNow(1000);
    EXPECT_FALSE(samePicture(one.pixels, other.pixels));
}
