#include "record/encoding/frame_timing.h"

#include <algorithm>
#include <utility>

FrameTiming::FrameTiming(std::size_t pixelCount, std::int64_t unitNs, std::int64_t shortest,
                         std::int64_t shortestLast, Frame frame)
    : unitNs(unitNs)
    , shortest(shortest)
    , shortestLast(shortestLast)
    , frame(std::move(frame))
    , pending(pixelCount)
    , held(pixelCount)
    , next(pixelCount) {}

void FrameTiming::start(const std::uint32_t* pixels, std::int64_t timeNs) {
    startNs = timeNs;
    std::copy_n(pixels, pending.size(), pending.begin());
    pendingSince = 0;
    hasHeld = hasNext = false;
}

bool FrameTiming::show(const std::uint32_t* pixels, std::int64_t timeNs) {
    const std::vector<std::uint32_t>& latest = hasNext ? next : pending;
    if (std::equal(latest.begin(), latest.end(), pixels)) return true;
    const std::int64_t now = unitsSince(timeNs);
    const std::int64_t nextSince = pendingSince + shortest;
    if (hasNext && now >= nextSince) {
        hasNext = false;
        // A change just as the waiting picture's time comes is the one shown from then.
        if (now == nextSince) return moveOn(pixels, now);
        if (!moveOn(next.data(), nextSince)) return false;
    }
    if (now >= pendingSince + shortest) return moveOn(pixels, now);
    std::copy_n(pixels, next.size(), next.begin());
    hasNext = true;
    return true;
}

bool FrameTiming::moveOn(const std::uint32_t* pixels, std::int64_t since) {
    if (hasHeld && !frame(held, heldSince, pendingSince)) return false;
    std::swap(held, pending);
    heldSince = pendingSince;
    hasHeld = true;
    std::copy_n(pixels, pending.size(), pending.begin());
    pendingSince = since;
    return true;
}

bool FrameTiming::finish(const std::uint32_t* pixels, std::int64_t timeNs) {
    if (!show(pixels, timeNs)) return false;
    const std::int64_t end = unitsSince(timeNs);
    // A waiting picture is the last one, shown from when the pending frame began.
    if (std::exchange(hasNext, false)) std::swap(pending, next);
    if (end - pendingSince >= shortestLast || !hasHeld)
        return (!hasHeld || frame(held, heldSince, pendingSince)) &&
               frame(pending, pendingSince, end);
    // Too short to stand alone: the last picture takes the held frame's place and time.
    return frame(pending, heldSince, end);
}
