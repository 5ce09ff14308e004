#pragma once

#include <cstdint>
#include <functional>
#include <optional>

// When the walk's passes run and when its frames are shown, on a nanosecond clock passed in.
//
// Frames are due one display interval apart; a turn late by more than an interval shows the
// latest frame due and skips the ones before it, and the deadlines keep their phase. At full
// speed a turn of the loop runs passes back to back for a slice of at most sliceNs, which ends
// early at the coming frame's deadline. At a capped speed by the frame due at time t the passes
// since the speed was set come to ceil(rate * (t - origin)): they spread evenly over the frames,
// the first frame always runs one, and at 20 a second and 60 frames one comes every third frame.
// The loop sleeps through frames with no pass due. A turn late by a long pause (a machine that
// slept) runs a quarter of a second's passes at the most and goes on from there.
class FrameSchedule final {
public:
    using Clock = std::function<std::int64_t()>;

    static constexpr std::int64_t sliceNs = 4'000'000;
    // A capped turn late by more than this runs only this long's passes: the rest are dropped.
    static constexpr std::int64_t longestCatchUpNs = 250'000'000;
    // At full speed the clock is read once in this many passes, a few microseconds apart.
    static constexpr int passesBetweenClockReads = 64;

    // Frames come frameIntervalNs apart until told otherwise.
    FrameSchedule(Clock clock, std::int64_t frameIntervalNs);
    // Nanoseconds of the system's steady clock.
    static std::int64_t steadyClock();

    // The clock's reading now.
    std::int64_t now() const { return clock(); }
    // Whether the clock is the system's steady clock, rather than a simulated one.
    bool realTime() const;

    // Sets the time between two frames; takes effect from the next start.
    void setFrameInterval(std::int64_t ns) { interval = ns; }

    // Starts counting frames from now at this speed (passes a second, or fullSpeed); the first
    // frame is due one interval later.
    void start(int passesPerSecond);
    // Changes the speed from the coming frame on, with no backlog and no pass run twice.
    void setPassRate(int passesPerSecond);
    int passRate() const { return rate; }

    // Decides which passes the turn of the loop beginning now runs.
    void beginTurn();
    // Whether the turn runs another pass; counts it as run.
    bool anotherPass();
    // Ends the turn: the deadline of the frame to show now, if one is due, counted as shown.
    std::optional<std::int64_t> endTurn();
    // How long to wait from now until the next turn.
    std::int64_t sleepNs() const;
    // When the coming frame is due.
    std::int64_t deadline() const { return next; }

private:
    bool capped() const { return rate > 0; }
    bool frameDue(std::int64_t now) const { return now >= next; }
    // The last deadline at or before now, or the coming one when none has passed.
    std::int64_t latestDeadline(std::int64_t now) const;
    // The deadline of the first frame from the coming one on that has a pass due.
    std::int64_t nextFrameWithAPass() const;
    // The most passes a turn runs however late it is.
    std::int64_t mostPassesAfterAPause() const;
    // How many passes the frame due at the deadline runs; counts them as run.
    std::int64_t takePassesDue(std::int64_t frameDeadline);

    Clock clock;
    std::int64_t interval;
    std::int64_t next = 0;
    int rate = 0;
    std::int64_t origin = 0;
    std::int64_t passesRun = 0;
    // The turn in progress: passes left before the clock is read, the end of a full-speed
    // slice, and whether a capped turn shows a frame.
    std::int64_t passesLeft = 0;
    std::int64_t sliceEnd = 0;
    bool frameThisTurn = false;
};

inline bool FrameSchedule::anotherPass() {
    if (passesLeft > 0) {
        --passesLeft;
        return true;
    }
    if (capped()) return false;
    passesLeft = passesBetweenClockReads - 1;
    return clock() < sliceEnd;
}
