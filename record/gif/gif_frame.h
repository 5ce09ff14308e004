#pragma once

#include "record/encoding/frame_pool.h"
#include "record/encoding/pooled_animation.h"
#include "record/gif/palette_index.h"

#include <cstdint>
#include <string>
#include <vector>

// One frame of an animated GIF, encoded on its own: its delay, then the rectangle that changed,
// each pixel a scale x scale block of its palette entry. In a later frame the pixels that did not
// change may be left transparent, over the frame before, where that lets the compression run on;
// the way that makes the smallest frame is kept.
class GifFrame final : public FramePool::Job {
public:
    // The palette and its index outlive the frame; the picture is width x height at scale 1.
    GifFrame(const std::vector<std::uint32_t>& palette, const PaletteIndex& index, int width,
             int height, int scale, FrameChange change);

    bool encode(std::vector<std::uint8_t>& bytes, std::string& why) override;

    // A frame lasts this many hundredths at the least.
    static constexpr int shortestDelayCs = 2;

private:
    // How the pixels that did not change are written.
    enum class Unchanged { asTheyAre, transparent, transparentAround, allTransparent };

    enum class Result { written, tooLarge, failed };

    // Marks the unchanged pixels to be written transparent in the box's entries.
    template <Unchanged unchanged> void hide(std::vector<std::uint8_t>& entries) const;
    // The palette entry of each pixel of the box, found once for every way of writing it.
    const std::vector<std::uint8_t>& coloursOfBox() const;

    // Encodes the frame at the scale with its unchanged pixels written so, unless its bytes
    // would come to more than the limit.
    Result encodeWith(Unchanged unchanged, int scale, std::size_t limit,
                      std::vector<std::uint8_t>& bytes, std::string& why) const;

    const std::vector<std::uint32_t>& palette;
    const PaletteIndex& index;
    int width;
    int height;
    int scale;
    FrameChange change;
    mutable std::vector<std::uint8_t> colourEntries;
};
