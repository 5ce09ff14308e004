/*
 * Runs a frame schedule on a simulated clock and checks how many passes each turn allows, which
 * frame it shows and how long the loop may sleep afterwards. A turn is beginTurn, then anotherPass
 * until it refuses, then endTurn, which gives the time of the frame shown or nothing when none was
 * due. The clock stands still until a test moves it, except in the full-speed slice test, where
 * each reading moves it on. Results are therefore exact and need no real waiting.
 */
#include "design/frame_rate.h"
#include "design/speeds.h"
#include "walk/frame_schedule.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr std::int64_t frameNs = sixtyAFrameNs;
constexpr std::int64_t second = 1'000'000'000;

// A schedule on a clock that the test sets by hand.
struct Rig {
    // The first deadline lies one frame after the start time, so a rig started at 10 s first shows
    // a frame at 10 s + frameNs.
    explicit Rig(int rate, std::int64_t start = 5 * second)
        : now(start) {
        schedule.setFrameInterval(frameNs);
        schedule.start(rate);
    }

    // Runs one turn at the current time: the passes it ran, and the frame it showed.
    std::pair<std::int64_t, std::optional<std::int64_t>> turn() {
        schedule.beginTurn();
        std::int64_t passes = 0;
        // Time stands still in this loop, so it must end by running out of passes due. That suits
        // capped rates; a full-speed slice ends by the clock and needs one that moves.
        while (schedule.anotherPass())
            ++passes;
        return {passes, schedule.endTurn()};
    }

    // The passes each of this many frames runs, for turns that come exactly on their deadlines.
    std::vector<std::int64_t> passesPerFrame(int count) {
        std::vector<std::int64_t> perFrame;
        for (int i = 0; i < count; ++i) {
            // Read afresh for each frame, because endTurn moves the deadline on.
            now = schedule.deadline();
            const auto [passes, shown] = turn();
            EXPECT_TRUE(shown.has_value());
            perFrame.push_back(passes);
        }
        return perFrame;
    }

    // Declared before the schedule, whose clock reads it through this. A copied or moved rig would
    // leave that clock reading the old rig's time.
    std::int64_t now;
    FrameSchedule schedule{[this] { return now; }, frameNs};
};

std::int64_t sum(const std::vector<std::int64_t>& values) {
    std::int64_t total = 0;
    for (const auto v : values)
        total += v;
    return total;
}

} // namespace

TEST(FrameSchedule, EveryCappedSpeedSpreadsItsRateEvenlyOverTheFrames) {
    for (const Speed& speed : speeds) {
        if (speed.passesPerSecond == fullSpeed) continue;
        SCOPED_TRACE(speed.caption);
        Rig rig(speed.passesPerSecond);
        const auto perFrame = rig.passesPerFrame(600); // ten seconds
        const auto [fewest, most] = std::minmax_element(perFrame.begin(), perFrame.end());
        // At 200 passes a second a frame's share is 3.33, so frames may run 3 or 4 but nothing
        // else.
        EXPECT_LE(*most - *fewest, 1) << "a burst or a pause";
        EXPECT_NEAR(static_cast<double>(sum(perFrame)), speed.passesPerSecond * 10.0, 1.0);
    }
}

TEST(FrameSchedule, CrawlRunsOnePassEveryThirdFrameFromTheFirst) {
    Rig rig(20);
    // A frame's share is a third of a pass and the running total rounds up: 1, 1, 1, then 2 at the
    // fourth frame.
    EXPECT_EQ(rig.passesPerFrame(12),
              (std::vector<std::int64_t>{1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0}));
}

TEST(FrameSchedule, ARateChangeAppliesFromTheNextFrameWithoutABacklog) {
    Rig rig(200);
    const auto slow = rig.passesPerFrame(60);
    EXPECT_NEAR(static_cast<double>(sum(slow)), 200.0, 1.0);
    // Changed without a new start, so the very next frame must already run 33 or 34 passes, the
    // share of 2000 / 60 = 33.3.
    rig.schedule.setPassRate(2000);
    const auto medium = rig.passesPerFrame(60);
    for (std::size_t i = 0; i < medium.size(); ++i)
        EXPECT_TRUE(medium[i] == 33 || medium[i] == 34) << "frame " << i << ": " << medium[i];
    EXPECT_NEAR(static_cast<double>(sum(medium)), 2000.0, 1.0);
}

TEST(FrameSchedule, AStartAfterAStopBeginsAfreshWithoutCatchingUp) {
    Rig rig(200);
    rig.passesPerFrame(30);
    // Seven seconds at this rate would be 1400 passes; the start below must drop them and set a
    // deadline after the new time.
    rig.now = rig.schedule.deadline() + 7 * second;
    rig.schedule.start(200);
    const auto perFrame = rig.passesPerFrame(60);
    const auto [fewest, most] = std::minmax_element(perFrame.begin(), perFrame.end());
    EXPECT_EQ(*fewest, 3);
    EXPECT_EQ(*most, 4);
    EXPECT_NEAR(static_cast<double>(sum(perFrame)), 200.0, 1.0);
}

TEST(FrameSchedule, ACappedTurnBeforeItsFrameRunsNothingAndSleepsUntilTheDeadline) {
    Rig rig(2000, 10 * second);
    rig.now = 10 * second + frameNs / 2;
    const auto [passes, shown] = rig.turn();
    EXPECT_EQ(passes, 0);
    EXPECT_FALSE(shown.has_value());
    // Written as a difference, not frameNs / 2, so that it also holds for an odd number of
    // nanoseconds.
    EXPECT_EQ(rig.schedule.sleepNs(), frameNs - frameNs / 2);
    rig.now = 10 * second + frameNs;
    EXPECT_EQ(rig.turn().first, 34); // ceil(2000 / 60)
    EXPECT_EQ(rig.schedule.deadline(), 10 * second + 2 * frameNs);
}

TEST(FrameSchedule, FullSpeedSlicesEndAtTheFrameDeadlineOrAfterTheSliceAndNeverSleep) {
    struct Case {
        const char* what;
        std::int64_t sinceStart; // when the turn begins
        std::int64_t tick;       // how far the clock moves at each reading
        std::int64_t sliceEnd;   // since the start
    };
    const Case cases[] = {
        {"a slice cut short by the frame", frameNs - 1'000'000, 1000, frameNs},
        {"a whole slice", 1'000'000, 1000, 1'000'000 + FrameSchedule::sliceNs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::int64_t now = 0;
        // Only the schedule's own readings make time pass here; on a clock that stood still the
        // slice would never end.
        FrameSchedule schedule([&] { return now += c.tick; }, frameNs);
        schedule.setFrameInterval(frameNs);
        schedule.start(fullSpeed);
        // Starting may itself read, and so move, the clock; counting from the deadline puts the
        // turn at its exact offset.
        now = schedule.deadline() - frameNs + c.sinceStart;
        const std::int64_t origin = schedule.deadline() - frameNs;
        schedule.beginTurn();
        std::int64_t passes = 0;
        while (schedule.anotherPass())
            ++passes;
        // The first case has 1,000,000 ns left at 1000 ns a reading, so 1000 readings, each worth
        // passesBetweenClockReads passes. One batch either way is allowed.
        const std::int64_t reads = (c.sliceEnd - c.sinceStart) / c.tick;
        EXPECT_NEAR(static_cast<double>(passes),
                    static_cast<double>(reads * FrameSchedule::passesBetweenClockReads),
                    FrameSchedule::passesBetweenClockReads);
        EXPECT_GE(now - origin, c.sliceEnd);
        EXPECT_EQ(schedule.sleepNs(), 0);
    }
}

TEST(FrameSchedule, ALateTurnShowsTheLatestFrameDueSkipsTheOthersAndKeepsThePhase) {
    Rig rig(fullSpeed, 0);
    rig.now = 5 * frameNs + 100; // four frames late
    rig.schedule.beginTurn();
    // The deadlines at frames 1 to 4 are passed over, and the next is 6 * frameNs without the 100
    // ns of lateness, so delays don't add up.
    EXPECT_EQ(rig.schedule.endTurn(), 5 * frameNs);
    EXPECT_EQ(rig.schedule.deadline(), 6 * frameNs);
    rig.now = 6 * frameNs; // exactly on time
    // No new turn is begun: endTurn reads the clock itself, and a time equal to the deadline
    // counts as due.
    EXPECT_EQ(rig.schedule.endTurn(), 6 * frameNs);
    EXPECT_EQ(rig.schedule.deadline(), 7 * frameNs);
    rig.now = 7 * frameNs - 1;
    EXPECT_FALSE(rig.schedule.endTurn().has_value());
}

// A machine that slept for an hour does not make up the hour's passes on waking: the turn runs a
// quarter of a second's, and the next frame its own share.
TEST(FrameSchedule, ATurnAfterALongPauseRunsAQuarterSecondsPassesAndGoesOn) {
    for (const int rate : {20, 200, 2000, 20000}) {
        SCOPED_TRACE(rate);
        Rig rig(rate);
        rig.now += 3600 * second;
        // At 20 a second this is 5 + 1 = 6 passes, where the whole hour would be 72000.
        EXPECT_EQ(rig.turn().first, rate / 4 + 1);
        rig.now = rig.schedule.deadline();
        const auto [passes, shown] = rig.turn();
        EXPECT_TRUE(shown.has_value());
        EXPECT_LE(passes, rate / 60 + 1);
    }
}

// Each capped speed sleeps from a frame with passes straight to the next frame with passes, and
// the passes come out as when every frame is served.
TEST(FrameSchedule, ACappedLoopWakesOnlyForFramesWithAPassDue) {
    struct Case {
        int rate;
        std::int64_t framesBetweenWakes;
    };
    for (const auto [rate, framesBetweenWakes] : {Case{20, 3}, Case{200, 1}, Case{2000, 1}}) {
        SCOPED_TRACE(rate);
        Rig rig(rate);
        std::int64_t passes = 0;
        int wakes = 0;
        const std::int64_t end = rig.now + 10 * second;
        while (true) {
            // Stands in for the loop's sleep. Waking too early would show no frame and fail the
            // first assertion below.
            rig.now += rig.schedule.sleepNs();
            if (rig.now > end) break;
            const auto [ran, shown] = rig.turn();
            ASSERT_TRUE(shown.has_value()) << "woke for no frame";
            ASSERT_GT(ran, 0) << "woke for a frame with no pass";
            passes += ran;
            ++wakes;
            // The turn ran exactly on a frame, so the sleep to a later one is a whole number of
            // frames.
            EXPECT_EQ(rig.schedule.sleepNs() % frameNs, 0);
            EXPECT_LE(rig.schedule.sleepNs(), framesBetweenWakes * frameNs);
        }
        EXPECT_NEAR(static_cast<double>(passes), rate * 10.0, 1.0);
        // Ten seconds hold 600 frames: 200 wakes at 20 passes a second, 600 at the faster rates.
        EXPECT_NEAR(wakes, 600 / framesBetweenWakes, 1);
    }
}
