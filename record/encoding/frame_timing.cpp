#include "record/encoding/frame_timing.h"

#include <algorithm>
#include <utility>

FrameTiming::FrameTiming(int width, int height, std::int64_t unitNs, std::int64_t shortest,
                         std::int64_t shortestLast, Frame frame)
    : width(width)
    , height(height)
    , unitNs(unitNs)
    , shortest(shortest)
    , shortestLast(shortestLast)
    , frame(std::move(frame)) {
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (Picture* kept : {&pending, &held, &next})
        kept->pixels.resize(count);
}

void FrameTiming::start(const std::uint32_t* pixels, std::int64_t timeNs) {
    startNs = timeNs;
    std::copy_n(pixels, pending.pixels.size(), pending.pixels.begin());
    pending.changed = whole();
    pendingSince = 0;
    hasHeld = hasNext = false;
}

// A picture that differs from the one waiting (else from the pending one) nowhere in its box is
// the same picture, and changes nothing.
bool FrameTiming::show(const std::uint32_t* pixels, const DirtyBox& changed, std::int64_t timeNs) {
    const Picture& latest = hasNext ? next : pending;
    const DirtyBox change = changedBox(pixels, latest.pixels.data(), width, changed);
    if (change.empty()) return true;
    const std::int64_t now = unitsSince(timeNs);
    const std::int64_t nextSince = pendingSince + shortest;
    if (hasNext && now >= nextSince) {
        hasNext = false;
        // A change just as the waiting picture's time comes is the one shown from then.
        if (now == nextSince) return moveOn(pixels, unite(next.changed, change), now);
        if (!moveOn(next.pixels.data(), next.changed, nextSince)) return false;
    }
    if (now >= pendingSince + shortest) return moveOn(pixels, change, now);
    next.changed = hasNext ? unite(next.changed, change) : change;
    std::copy_n(pixels, next.pixels.size(), next.pixels.begin());
    hasNext = true;
    return true;
}

bool FrameTiming::moveOn(const std::uint32_t* pixels, const DirtyBox& changed, std::int64_t since) {
    if (hasHeld && !frame(held.pixels, held.changed, heldSince, pendingSince)) return false;
    std::swap(held, pending);
    heldSince = pendingSince;
    hasHeld = true;
    std::copy_n(pixels, pending.pixels.size(), pending.pixels.begin());
    pending.changed = changed;
    pendingSince = since;
    return true;
}

bool FrameTiming::finish(const std::uint32_t* pixels, const DirtyBox& changed,
                         std::int64_t timeNs) {
    if (!show(pixels, changed, timeNs)) return false;
    const std::int64_t end = unitsSince(timeNs);
    // A waiting picture is the last one, shown from when the pending frame began.
    if (std::exchange(hasNext, false)) {
        std::swap(pending.pixels, next.pixels);
        pending.changed = unite(pending.changed, next.changed);
    }
    if (end - pendingSince >= shortestLast || !hasHeld)
        return (!hasHeld || frame(held.pixels, held.changed, heldSince, pendingSince)) &&
               frame(pending.pixels, pending.changed, pendingSince, end);
    // Too short to stand alone: the last picture takes the held frame's place and time.
    return frame(pending.pixels, unite(held.changed, pending.changed), heldSince, end);
}
