#pragma once

#include "record/encoding/animation_output.h"
#include "record/encoding/pace.h"
#include "record/encoding/pooled_animation.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// A lossless animated WebP: exact colours, looping forever, each frame shown from its time in
// whole milliseconds since the start and the last one until the end, so the durations add up to
// the recorded time. A frame lasts 60 ms at the least: each frame costs some 80 bytes however
// little changed, and at some 17 frames a second the file stays well below the GIF of the same
// walk. The last frame may be shorter, down to 20 ms, so that the durations add up. Each frame
// holds only the rectangle that changed, encoded on its own on every core and written as it
// comes; the container's sizes are filled in at the end. Pixels are 0xFFRRGGBB words, rows of
// width words; times are nanoseconds on any clock.
class WebpAnimation final : public PooledAnimation {
public:
    // Pictures are width x height words, written scale times as large each way, on a player's
    // background of the colour given. In real time a frame is encoded with less effort while the
    // encoder is behind.
    WebpAnimation(AnimationOutput& output, int width, int height, int scale = 1,
                  Pace pace = Pace::simulated, std::uint32_t background = 0xFFFFFFFF);
    ~WebpAnimation() override;

    static constexpr std::int64_t shortestFrameMs = 60;
    // libwebp takes some 25 bytes a pixel while it encodes a frame, so the frames larger than a
    // picture at scale 1 are encoded on this many threads only.
    static constexpr unsigned largeFrameThreads = 2;
    // The last frame lasts this long at the least, longer than the 10 ms that players stretch
    // to a tenth of a second.
    static constexpr std::int64_t shortestLastFrameMs = 20;

private:
    bool header(std::vector<std::uint8_t>& bytes) const override;
    std::unique_ptr<FramePool::Job> jobFor(FrameChange change) const override;
    bool end() override;

    std::uint32_t background;
    mutable std::atomic<bool> usesAlpha = false;
};
