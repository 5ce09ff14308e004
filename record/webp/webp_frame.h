#pragma once

#include "record/encoding/frame_pool.h"
#include "record/encoding/pooled_animation.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// One frame of an animated WebP as an ANMF chunk: the changed rectangle at even offsets, each
// pixel a scale x scale block, lossless, its unchanged pixels transparent and blended with the
// frame before; the effort follows the rectangle's size by a fixed rule, so the same frames make
// the same bytes.
class WebpFrame final : public FramePool::Job {
public:
    // Sets usesAlpha when the frame has a transparent pixel; usesAlpha outlives the frame.
    WebpFrame(int scale, FrameChange change, std::atomic<bool>& usesAlpha);

    bool encode(std::vector<std::uint8_t>& bytes, std::string& why) override;

    // A rectangle of this many pixels at the most is a small change.
    static constexpr std::int64_t smallChangePixels = 128 * 128;

private:
    // The rectangle in the file's pixels: the box widened to the scale, from even offsets.
    DirtyBox rectangle() const;
    // The frame's pixel at (x, y) of the file, transparent where it did not change.
    std::uint32_t pixelAt(int x, int y) const;

    int scale;
    FrameChange change;
    std::atomic<bool>& usesAlpha;
};
