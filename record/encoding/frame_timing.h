#pragma once

#include "walk/changed_box.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Which pictures of an animation become frames, and from when to when, in whole units of time
// since the start (hundredths of a second for a GIF, milliseconds for a WebP): a frame lasts the
// shortest time at the least, and the times add up to the recorded time. Each picture and each
// frame comes with the box of its changes from the one before.
class FrameTiming final {
public:
    // A frame that stands, shown from since until until, with the box around its changes.
    using Frame =
        std::function<bool(const std::vector<std::uint32_t>& picture, const DirtyBox& changed,
                           std::int64_t since, std::int64_t until)>;

    // Pictures are width x height words; times are nanoseconds on any clock.
    FrameTiming(int width, int height, std::int64_t unitNs, std::int64_t shortest,
                std::int64_t shortestLast, Frame frame);

    // Takes the picture as the first frame, shown from the time given.
    void start(const std::uint32_t* pixels, std::int64_t timeNs);
    // The picture as shown from the time given, its changes within the box; false when a frame
    // could not be taken.
    bool show(const std::uint32_t* pixels, const DirtyBox& changed, std::int64_t timeNs);
    // Ends at the time given with the picture as it stands then: the frames still waiting stand.
    bool finish(const std::uint32_t* pixels, const DirtyBox& changed, std::int64_t timeNs);

    // The box of the whole picture.
    DirtyBox whole() const { return {0, 0, width, height}; }

private:
    // A picture kept, with the box of its changes from the one kept before it.
    struct Picture {
        std::vector<std::uint32_t> pixels;
        DirtyBox changed;
    };

    // The held frame stands; the pending one is held, and the picture pending from since.
    bool moveOn(const std::uint32_t* pixels, const DirtyBox& changed, std::int64_t since);
    std::int64_t unitsSince(std::int64_t timeNs) const { return (timeNs - startNs) / unitNs; }

    int width;
    int height;
    std::int64_t unitNs;
    std::int64_t shortest;
    std::int64_t shortestLast;
    Frame frame;
    Picture pending;
    Picture held;
    Picture next;
    std::int64_t startNs = 0;
    std::int64_t pendingSince = 0;
    std::int64_t heldSince = 0;
    bool hasHeld = false;
    bool hasNext = false;
};
