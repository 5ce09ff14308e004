#include "walk/random_source.h"

#include <array>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <vector>

namespace {

// Lives outside the tests so that lambdas without a capture can read it at each call. A value that
// one test leaves here stays for later tests in the same process.
std::uint64_t movableNow = 1000;

// The kernel's coarse clock as the walk meets it: it moves on by a 4 ms tick once in 4096
// reseeds, so most reseeds mix in the same reading as the one before.
std::uint64_t coarseReadings = 0;
std::uint64_t coarseClock() {
    constexpr std::uint64_t aDayIn2027 = 1'798'934'400'000'000'000u;
    return aDayIn2027 + coarseReadings++ / 4096 * 4'000'000u;
}

std::vector<float> drawsAfterReseed(RandomSource& random, int count) {
    random.reseed();
    std::vector<float> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(random.draw());
    return draws;
}

} // namespace

TEST(Scaling, LargestDrawStaysBelowEveryRange) {
    // The largest float below 1 is 1 - 2^-24, the draw most at risk of a product that rounds up to
    // n, one past the last valid result.
    const float largest = std::nextafter(1.0f, 0.0f);
    for (const int n : {321, 201, 9, 3, 16, 320, 200}) {
        EXPECT_EQ(scaled(largest, n), n - 1) << "n = " << n;
        EXPECT_EQ(scaled(0.0f, n), 0) << "n = " << n;
    }
}

TEST(Scaling, MapsEachDrawToItsFloor) {
    EXPECT_EQ(scaled(0.5f, 3), 1);
    // The float quotient lies just above 2/3 and its product with 3 comes to 2, so the floor is 2
    // and not 1.
    EXPECT_EQ(scaled(2.0f / 3.0f, 3), 2);
    EXPECT_EQ(scaled(0.999f, 321), 320);
}

TEST(RandomSourceTest, DrawsLieInTheUnitIntervalAndSpreadOverIt) {
    RandomSource random;
    int low = 0;
    for (int i = 0; i < 100000; ++i) {
        const float u = random.draw();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        low += u < 0.5f;
    }
    EXPECT_NEAR(low, 50000, 1000);
}

TEST(RandomSourceTest, StartsFromTheSameStateOnEveryRun) {
    RandomSource first;
    RandomSource second;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(first.draw(), second.draw());
}

TEST(RandomSourceTest, ReseedingWithAnUnchangedClockStillChangesTheDraws) {
    const RandomSource::Clock frozen = [] { return std::uint64_t{42}; };
    RandomSource random(frozen);
    const auto first = drawsAfterReseed(random, 4);
    EXPECT_NE(drawsAfterReseed(random, 4), first);

    // Here the sources differ only in the number of reseeds, two against one, with no draw between
    // the two. A reseed must therefore move the state even when the reading is the same.
    RandomSource once(frozen);
    RandomSource twice(frozen);
    twice.reseed();
    EXPECT_NE(drawsAfterReseed(twice, 4), drawsAfterReseed(once, 4));
}

TEST(RandomSourceTest, TheClockReadingSteersTheDraws) {
    RandomSource a([] { return movableNow; });
    RandomSource b([] { return std::uint64_t{1000}; });
    // Equal readings keep both sources in step, so they also enter the next comparison in the same
    // state, where 1001 against 1000 is the only difference.
    EXPECT_EQ(drawsAfterReseed(a, 4), drawsAfterReseed(b, 4));
    movableNow = 1001;
    EXPECT_NE(drawsAfterReseed(a, 4), drawsAfterReseed(b, 4));
}

TEST(RandomSourceTest, BackToBackReseedsWithOneReadingNeverRepeatTheDrawsBeforeThem) {
    const RandomSource::Clock frozen = [] { return std::uint64_t{1'766'000'000'000'000'000}; };
    RandomSource random(frozen);
    std::vector<float> previous = drawsAfterReseed(random, 3);
    std::set<std::vector<float>> seen{previous};
    for (int round = 0; round < 20000; ++round) {
        // Even rounds reseed twice in a row and odd rounds once, so both patterns are tried
        // against the draws just before them.
        if (round % 2 == 0) random.reseed();
        const std::vector<float> draws = drawsAfterReseed(random, 3);
        ASSERT_NE(draws, previous) << "round " << round;
        seen.insert(draws);
        previous = draws;
    }
    // The set is offered 20001 vectors, the first included, so at most ten may repeat an earlier
    // one.
    EXPECT_GT(seen.size(), 19990u);
}

// Integer scaling of the 24-bit value must give exactly what scaling the float draw gives.
TEST(RandomSourceTest, BelowEqualsTheFloorOfTheScaledDraw) {
    for (const int n : {321, 201, 9, 3, 16, 320, 200}) {
        RandomSource integer([] { return movableNow; });
        RandomSource floating([] { return movableNow; });
        int mismatches = 0;
        for (int i = 0; i < 200000; ++i) {
            if (i % 5 == 0) {
                // One reading is stored for both sources. If each read the system clock itself, a
                // tick between the two reseeds would set them apart and show up as false
                // mismatches.
                movableNow = RandomSource::systemClock();
                integer.reseed();
                floating.reseed();
            }
            mismatches += integer.below(n) != scaled(floating.draw(), n);
        }
        EXPECT_EQ(mismatches, 0) << "n = " << n;
    }
}

// Chi-square with a bound at p = 0.001 for the degrees of freedom, with the coarse clock
// reseeding before every draw as the engine does, and without any reseed.
TEST(RandomSourceTest, EveryRangeIsEvenlyCovered) {
    struct Range {
        int n;
        double bound;
    };
    for (const bool reseeding : {true, false}) {
        for (const auto [n, bound] : {Range{3, 13.8}, Range{9, 26.1}, Range{16, 37.7}}) {
            coarseReadings = 0;
            RandomSource random(coarseClock);
            constexpr int draws = 480000;
            std::array<int, 16> counts{};
            for (int i = 0; i < draws; ++i) {
                if (reseeding) random.reseed();
                ++counts[static_cast<std::size_t>(random.below(n))];
            }
            double chiSquare = 0;
            const double expected = static_cast<double>(draws) / n;
            for (int k = 0; k < n; ++k)
                chiSquare += (counts[k] - expected) * (counts[k] - expected) / expected;
            EXPECT_LT(chiSquare, bound)
                << "n = " << n << (reseeding ? " with" : " without") << " reseeds";
        }
    }
}

// The coarse clock moves once a kernel tick, a few milliseconds at most.
TEST(RandomSourceTest, SystemClockMoves) {
    const auto before = RandomSource::systemClock();
    std::uint64_t after = before;
    // Leaves at the first change and gives up after 1000 sleeps of at least a millisecond each.
    for (int i = 0; i < 1000 && after == before; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        after = RandomSource::systemClock();
    }
    EXPECT_GT(after, before);
}

// Over a long run of reseeds and draws, as the engine makes them, on a clock that ticks far more
// slowly than the walk reseeds, single draws and pairs of consecutive draws still cover their
// ranges evenly (chi-square bounds at p = 0.001). The clock is simulated, so the run is the same
// on every machine.
TEST(RandomSourceTest, DrawsStayEvenWithManyCoarseReseedsInEachTick) {
    coarseReadings = 0;
    RandomSource random(coarseClock);
    constexpr int draws = 2'000'000;
    std::array<int, 16> singles{};
    std::array<int, 16 * 16> pairs{};
    int previous = 0;
    for (int i = 0; i < draws; ++i) {
        random.reseed();
        const int k = random.below(16);
        ++singles[static_cast<std::size_t>(k)];
        if (i > 0) ++pairs[static_cast<std::size_t>(previous * 16 + k)];
        previous = k;
    }

    const auto chiSquare = [](const auto& counts, double total) {
        const double expected = total / static_cast<double>(counts.size());
        double sum = 0;
        for (const int count : counts)
            sum += (count - expected) * (count - expected) / expected;
        return sum;
    };
    EXPECT_LT(chiSquare(singles, draws), 37.7);
    EXPECT_LT(chiSquare(pairs, draws - 1), 330.5);
}
