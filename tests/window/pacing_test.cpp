/*
 * Checks the timing arithmetic with made-up times in nanoseconds, without a window or a real
 * clock. The frame clock supplies deadlines and the pacer says how many passes are due at each of
 * them. The tests feed one into the other and look at the passes per frame and at their sum. Both
 * have to be started from the same moment for the expected counts to hold.
 */
#include "frame_clock.h"
#include "pacer.h"
#include "speed.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t frameNs = 16'666'666; // 60 frames a second, as the window rounds it
constexpr std::int64_t second = 1'000'000'000;

// The passes each of this many frames runs, for frames that come exactly on their deadlines.
std::vector<std::int64_t> passesPerFrame(Pacer& pacer, FrameClock& frames, int count) {
    std::vector<std::int64_t> perFrame;
    for (int i = 0; i < count; ++i) {
        perFrame.push_back(pacer.passesFor(frames.deadline()));
        // Reporting the deadline itself as the time served means a frame exactly on time, so the
        // next deadline lies one interval later.
        frames.advance(frames.deadline());
    }
    return perFrame;
}

std::int64_t sum(const std::vector<std::int64_t>& values) {
    std::int64_t total = 0;
    for (const auto v : values)
        total += v;
    return total;
}

// A frame clock and a pacer started together. The origin of five seconds rather than zero would
// expose a pacer that counts from time zero.
struct Rig {
    explicit Rig(int rate, std::int64_t start = 5 * second) {
        frames.setInterval(frameNs);
        frames.start(start);
        pacer.start(rate, start);
    }
    FrameClock frames;
    Pacer pacer;
};

} // namespace

TEST(Pacer, EveryCappedSpeedSpreadsItsRateEvenlyOverTheFrames) {
    for (const Speed& speed : speeds) {
        // A rate of 0 marks a speed without a cap, which has no even spread to check.
        if (speed.passesPerSecond == 0) continue;
        SCOPED_TRACE(speed.caption);
        Rig rig(speed.passesPerSecond);
        const auto perFrame = passesPerFrame(rig.pacer, rig.frames, 600); // ten seconds
        const auto [fewest, most] = std::minmax_element(perFrame.begin(), perFrame.end());
        EXPECT_LE(*most - *fewest, 1) << "a burst or a pause";
        // Because the interval is rounded down, 600 frames last 400 ns less than ten seconds; the
        // tolerance of one pass covers that.
        EXPECT_NEAR(static_cast<double>(sum(perFrame)), speed.passesPerSecond * 10.0, 1.0);
    }
}

TEST(Pacer, CrawlRunsOnePassEveryThirdFrameFromTheFirst) {
    Rig rig(20);
    const auto perFrame = passesPerFrame(rig.pacer, rig.frames, 12);
    // These counts fit a total that is rounded up. After one frame 0.33 passes are due, giving 1;
    // after three just under 1, still 1; after four 1.33, giving 2.
    EXPECT_EQ(perFrame, (std::vector<std::int64_t>{1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0}));
}

TEST(Pacer, ARateChangeAppliesFromTheNextFrameWithoutABacklog) {
    Rig rig(200);
    const auto slow = passesPerFrame(rig.pacer, rig.frames, 60);
    EXPECT_NEAR(static_cast<double>(sum(slow)), 200.0, 1.0);
    // The deadline less one interval is the time of the frame just served, so the new rate counts
    // from there. One frame at 2000 a second is 33.3 passes, hence 33 or 34.
    rig.pacer.start(2000, rig.frames.deadline() - frameNs);
    const auto medium = passesPerFrame(rig.pacer, rig.frames, 60);
    for (std::size_t i = 0; i < medium.size(); ++i)
        EXPECT_TRUE(medium[i] == 33 || medium[i] == 34) << "frame " << i << ": " << medium[i];
    EXPECT_NEAR(static_cast<double>(sum(medium)), 2000.0, 1.0);
}

TEST(Pacer, AStartAfterAStopBeginsAfreshWithoutCatchingUp) {
    Rig rig(200);
    passesPerFrame(rig.pacer, rig.frames, 30);
    // Had the old origin been kept, the seven idle seconds would bring about 1400 passes at once;
    // a fresh start gives 200 / 60, so 3 or 4 a frame.
    const std::int64_t later = rig.frames.deadline() + 7 * second;
    rig.frames.start(later);
    rig.pacer.start(200, later);
    const auto perFrame = passesPerFrame(rig.pacer, rig.frames, 60);
    const auto [fewest, most] = std::minmax_element(perFrame.begin(), perFrame.end());
    EXPECT_EQ(*fewest, 3);
    EXPECT_EQ(*most, 4);
    EXPECT_NEAR(static_cast<double>(sum(perFrame)), 200.0, 1.0);
}

TEST(Pacer, NothingIsDueUntilTimePassesTheOrigin) {
    Pacer pacer;
    pacer.start(2000, 10 * second);
    EXPECT_EQ(pacer.passesFor(9 * second), 0);
    EXPECT_EQ(pacer.passesFor(10 * second), 0);
    EXPECT_EQ(pacer.passesFor(10 * second + 1), 1);
    // After one millisecond two passes are due in total, and one was already handed out by the
    // call before.
    EXPECT_EQ(pacer.passesFor(10 * second + second / 1000), 1);
}

TEST(FrameClock, DeadlinesComeOneIntervalApart) {
    FrameClock frames;
    frames.setInterval(frameNs);
    frames.start(1000);
    EXPECT_EQ(frames.deadline(), 1000 + frameNs);
    EXPECT_FALSE(frames.due(frameNs));
    EXPECT_TRUE(frames.due(1000 + frameNs));
    frames.advance(1000 + frameNs + 300'000); // served a little late
    EXPECT_EQ(frames.deadline(), 1000 + 2 * frameNs);
}

TEST(FrameClock, MissedFramesAreSkippedAndThePhaseKept) {
    FrameClock frames;
    frames.setInterval(frameNs);
    frames.start(0);
    // The deadlines at 1 to 5 intervals have all passed, so the next one is at 6; it stays on the
    // grid from the start and is not counted from the late time.
    frames.advance(5 * frameNs + 100); // four frames late
    EXPECT_EQ(frames.deadline(), 6 * frameNs);
    frames.advance(6 * frameNs); // exactly on time
    EXPECT_EQ(frames.deadline(), 7 * frameNs);
}
