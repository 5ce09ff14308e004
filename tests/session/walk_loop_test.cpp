#include "session/walk_loop.h"
#include "walk/random_source.h"
#include "walk/raster.h"
#include "walk/walk_state.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr std::int64_t ms = 1'000'000;

// The loop on a walk of its own, on a clock the test moves a millisecond at a time, as the
// loop's timer would run it, noting every frame due.
class WalkLoopTest : public ::testing::Test {
protected:
    WalkLoopTest() {
        state.startUp(random);
        QObject::connect(&loop, &WalkLoop::frameDue,
                         [this](qint64 deadline) { deadlines.push_back(deadline); });
    }

    void advance(std::int64_t ns) {
        for (const std::int64_t end = now + ns; now < end;) {
            now += ms;
            if (loop.isRunning()) loop.runTurn();
        }
    }

    std::int64_t now = 0;
    WalkState state;
    RandomSource random;
    Raster raster;
    WalkLoop loop{state, random, raster, [this] { return now; }};
    std::vector<qint64> deadlines;
};

} // namespace

// At a capped speed a second runs its passes a second, spread over the frames, and a frame is
// due at every one of the 60 frames a second; the walk moves.
TEST_F(WalkLoopTest, AtACappedSpeedASecondRunsItsPassesAndAFrameIsDueEveryInterval) {
    for (const int rate : {2000, 200, 20}) {
        deadlines.clear();
        loop.setPassRate(rate);
        loop.start();
        const quint64 before = loop.passCount();
        const WalkState start = state;
        advance(1000 * ms);
        loop.stop();
        EXPECT_NEAR(static_cast<double>(loop.passCount() - before), rate, 1) << rate;
        EXPECT_FALSE(state == start) << "the walk stood still at " << rate;
        // At 20 passes a second the loop wakes for one frame in three.
        const std::size_t frames = rate == 20 ? 20 : 60;
        ASSERT_GE(deadlines.size(), frames) << rate;
        for (std::size_t i = 1; i + 1 < deadlines.size(); ++i)
            EXPECT_GT(deadlines[i], deadlines[i - 1]) << rate;
    }
}

// Stopping runs no more passes and says one more frame, so that the views show the last pass.
TEST_F(WalkLoopTest, StopSaysOneMoreFrameAndRunsNoMorePasses) {
    loop.setPassRate(200);
    loop.start();
    advance(100 * ms);
    const std::size_t due = deadlines.size();
    loop.stop();
    EXPECT_EQ(deadlines.size(), due + 1);
    EXPECT_EQ(deadlines.back(), now);
    const quint64 passes = loop.passCount();
    advance(100 * ms);
    EXPECT_EQ(loop.passCount(), passes);
    EXPECT_FALSE(loop.isRunning());
}

// Passes run at once, outside the schedule, are exactly as many as asked, and show no frame.
TEST_F(WalkLoopTest, PassesRunAtOnceAreAsManyAsAsked) {
    loop.runPassesNow(1000);
    EXPECT_EQ(loop.passCount(), 1000u);
    EXPECT_TRUE(deadlines.empty()) << "passes at once are no frame";
    EXPECT_EQ(std::string(loop.positionText().xText()), std::to_string(state.x));
}
