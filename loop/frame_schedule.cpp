/*
 * Paces a loop of turns. After start, beginTurn sets how many passes the turn may run, and endTurn
 * gives the deadline of a frame to show, if one is due, and moves next on. A capped rate runs its
 * passes only in a turn whose frame is due; full speed runs slices until then.
 */
#include "frame_schedule.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

constexpr std::int64_t nsPerSecond = 1'000'000'000;

} // namespace

FrameSchedule::FrameSchedule(Clock clock)
    : clock(std::move(clock)) {}

std::int64_t FrameSchedule::steadyClock() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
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
void FrameSchedule::setSpeed(int passesPerSecond) {
    rate = passesPerSecond;
    origin = next - interval;
    passesRun = 0;
}

void FrameSchedule::beginTurn() {
    const std::int64_t now = clock();
    if (capped()) {
        frameThisTurn = frameDue(now);
        passesLeft = frameThisTurn ? takePassesDue(next) : 0;
        return;
    }
    passesLeft = passesBetweenClockReads;
    // The slice ends no later than the next deadline, so passes do not hold up the frame.
    sliceEnd = std::min(now + sliceNs, next);
}

std::optional<std::int64_t> FrameSchedule::endTurn() {
    const std::int64_t now = clock();
    if (capped() ? !frameThisTurn : !frameDue(now)) return std::nullopt;
    const std::int64_t shown = next;
    skipToNextFrame(now);
    return shown;
}

std::int64_t FrameSchedule::sleepNs() const {
    if (!capped()) return 0;
    return std::max<std::int64_t>(next - clock(), 0);
}

std::int64_t FrameSchedule::takePassesDue(std::int64_t frameDeadline) {
    if (frameDeadline <= origin) return 0;
    const std::int64_t elapsed = frameDeadline - origin;
    // Split into whole seconds and the rest, so that the product cannot overflow.
    const std::int64_t total = rate * (elapsed / nsPerSecond) +
                               (rate * (elapsed % nsPerSecond) + nsPerSecond - 1) / nsPerSecond;
    // At 20 passes a second, a deadline 60 ms after origin makes 1.2, rounded up to 2; with 1
    // already run, 1 is returned.
    return total - std::exchange(passesRun, total);
}

void FrameSchedule::skipToNextFrame(std::int64_t now) {
    next += interval;
    // Skips missed deadlines but keeps their grid: with interval 10, next 110 and now 135, next
    // becomes 140.
    if (next <= now) next += (now - next) / interval * interval + interval;
}
