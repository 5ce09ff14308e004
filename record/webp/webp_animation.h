#pragma once

#include "record/encoding/animation_output.h"
#include "record/encoding/pace.h"
#include "record/encoding/pooled_animation.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// A lossless animated WebP, looping forever: each frame the rectangle that changed, shown for
// 60 ms at the least (the last down to 20 ms), its durations in whole milliseconds adding up to
// the recorded time; the container's sizes are filled in at the end. Pixels are 0xFFRRGGBB words;
// times are nanoseconds on any clock.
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
    // picture at scale 1 are encoded on this many threads only: two in real time, beside the
    // window; eight in simulated time, where a run makes one file and ends (some 200 MB at 4x).
    static constexpr unsigned largeFrameThreads = 2;
    static constexpr unsigned simulatedLargeFrameThreads = 8;
    // The last frame lasts this long at the least, longer than the 10 ms that players stretch
    // to a tenth of a second.
    static constexpr std::int64_t shortestLastFrameMs = 20;

private:
    bool header(std::vector<std::uint8_t>& bytes) const override;
    std::unique_ptr<FramePool::Job> jobFor(FrameChange change) const override;
    DirtyBox frameBox(const DirtyBox& changed) const override;
    bool end() override;

    std::uint32_t background;
    mutable std::atomic<bool> usesAlpha = false;
};
