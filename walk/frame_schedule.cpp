#include "walk/frame_schedule.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

constexpr std::int64_t nsPerSecond = 1'000'000'000;

} // namespace

FrameSchedule::FrameSchedule(Clock clock, std::int64_t frameIntervalNs)
    : clock(std::move(clock))
    , interval(frameIntervalNs) {}

std::int64_t FrameSchedule::steadyClock() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool FrameSchedule::realTime() const {
    const auto* function = clock.target<std::int64_t (*)()>();
    return function && *function == &FrameSchedule::steadyClock;
}

void FrameSchedule::start(int passesPerSecond) {
    const std::int64_t now = clock();
    next = now + interval;
    rate = passesPerSecond;
    origin = now;
    passesRun = 0;
}

// The passes count from the deadline of the frame just shown, so the coming frame runs its share
// at the new rate.
void FrameSchedule::setPassRate(int passesPerSecond) {
    rate = passesPerSecond;
    origin = next - interval;
    passesRun = 0;
}

void FrameSchedule::beginTurn() {
    const std::int64_t now = clock();
    if (capped()) {
        frameThisTurn = frameDue(now);
        passesLeft = frameThisTurn ? takePassesDue(latestDeadline(now)) : 0;
        return;
    }
    passesLeft = passesBetweenClockReads;
    sliceEnd = std::min(now + sliceNs, next);
}

std::optional<std::int64_t> FrameSchedule::endTurn() {
    const std::int64_t now = clock();
    if (capped() ? !frameThisTurn : !frameDue(now)) return std::nullopt;
    const std::int64_t shown = latestDeadline(now);
    next = shown + interval;
    return shown;
}

// At a capped speed the loop sleeps through the frames that have no pass due: at Crawl it wakes
// for one frame in three.
std::int64_t FrameSchedule::sleepNs() const {
    if (!capped()) return 0;
    return std::max<std::int64_t>(nextFrameWithAPass() - clock(), 0);
}

std::int64_t FrameSchedule::latestDeadline(std::int64_t now) const {
    return now < next ? next : next + (now - next) / interval * interval;
}

// A frame due at t has a pass due once rate * (t - origin) exceeds the passes run, a second's
// worth of nanoseconds each: from origin + passesRun * 1e9 / rate on, rounded down, plus one.
std::int64_t FrameSchedule::nextFrameWithAPass() const {
    const std::int64_t wholeSeconds = passesRun / rate;
    const std::int64_t firstDue =
        origin + wholeSeconds * nsPerSecond + (passesRun % rate) * nsPerSecond / rate + 1;
    if (firstDue <= next) return next;
    return next + (firstDue - next + interval - 1) / interval * interval;
}

std::int64_t FrameSchedule::mostPassesAfterAPause() const {
    return rate * longestCatchUpNs / nsPerSecond + 1;
}

std::int64_t FrameSchedule::takePassesDue(std::int64_t frameDeadline) {
    if (frameDeadline <= origin) return 0;
    const std::int64_t elapsed = frameDeadline - origin;
    // Split into whole seconds and the rest, so that the product cannot overflow.
    const std::int64_t total = rate * (elapsed / nsPerSecond) +
                               (rate * (elapsed % nsPerSecond) + nsPerSecond - 1) / nsPerSecond;
    // After a long pause (a machine that slept, a process stopped) the turn runs a pause's worth
    // of passes at the most: the rest are dropped, as the frames of the pause are.
    return std::min(total - std::exchange(passesRun, total), mostPassesAfterAPause());
}
