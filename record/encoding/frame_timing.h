#pragma once

#include "walk/changed_box.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Which pictures of an animation stand as frames, and from when to when, in whole units of time
// since the start (hundredths of a second for a GIF, milliseconds for a WebP).
//
// A frame lasts the shortest time at the least: a change sooner than that after the frame began
// waits until that time is up and is shown from then, and a later change before then takes its
// place. The newest frame, and the one before it, wait until the time each is shown for is
// known, so that the last frame, should it come too soon before the end to stand alone, can take
// the place of the one before it; the times then add up to the recorded time.
//
// Each picture comes with a box that holds every pixel in which it differs from the picture
// before it, so that a picture is compared only there; each frame that stands goes with a box
// that holds every pixel in which it differs from the frame that stood before it.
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
    struct Kept {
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
    Kept pending;
    Kept held;
    Kept next;
    std::int64_t startNs = 0;
    std::int64_t pendingSince = 0;
    std::int64_t heldSince = 0;
    bool hasHeld = false;
    bool hasNext = false;
};
