#pragma once

#include "record/encoding/frame_pool.h"
#include "record/encoding/pooled_animation.h"
#include "record/gif/palette_index.h"

#include <cstdint>
#include <string>
#include <vector>

// One frame of an animated GIF, encoded on its own: its delay, then the rectangle that changed,
// each pixel a scale x scale block of its palette entry.
class GifFrame final : public FramePool::Job {
public:
    // The palette and its index outlive the frame; the picture is width x height at scale 1.
    GifFrame(const std::vector<std::uint32_t>& palette, const PaletteIndex& index, int width,
             int height, int scale, FrameChange change);

    bool encode(std::vector<std::uint8_t>& bytes, std::string& why) override;

    // A frame lasts this many hundredths at the least.
    static constexpr int shortestDelayCs = 2;

private:
    const std::vector<std::uint32_t>& palette;
    const PaletteIndex& index;
    int width;
    int height;
    int scale;
    FrameChange change;
};
