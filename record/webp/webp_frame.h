#pragma once

#include "record/encoding/frame_pool.h"
#include "record/encoding/pooled_animation.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// One frame of an animated WebP as an ANMF chunk: the changed rectangle, each pixel a scale x
// scale block, lossless, either blended with the frame before, its unchanged pixels transparent,
// or not blended, every pixel as it is. Blending is kept unless its neighbouring pixels differ
// more often than the frame's own; where they differ at most half as often again, both are
// encoded and the smaller kept. The choices and the effort follow the frame's pixels by a fixed
// rule, so the same frames make the same bytes.
class WebpFrame final : public FramePool::Job {
public:
    // The change's box starts at even offsets in the file's pixels, as evenBox makes it. Sets
    // usesAlpha when the frame has a transparent pixel; usesAlpha outlives the frame.
    WebpFrame(int scale, FrameChange change, std::atomic<bool>& usesAlpha);

    bool encode(std::vector<std::uint8_t>& bytes, std::string& why) override;

    // The box widened by a column or a row before it where it starts at an odd offset at the
    // scale, as a frame's offsets are even.
    static DirtyBox evenBox(const DirtyBox& box, int scale);

    // A rectangle of this many pixels at the most is a small change.
    static constexpr std::int64_t smallChangePixels = 128 * 128;

private:
    // How the ways of encoding the box compare before either is tried.
    struct Estimate {
        bool anyUnchanged = false;
        // Whether every unchanged pixel is of one colour that no changed pixel shows: then both
        // ways are one picture in other colours.
        bool sameEitherWay = false;
        // The pairs of neighbouring pixels in the box that differ, blended and not.
        std::int64_t blendedEdges = 0;
        std::int64_t opaqueEdges = 0;
    };
    Estimate estimate() const;
    // The rectangle in the file's pixels: the box at the scale.
    DirtyBox rectangle() const;
    // The box's pixel at (column, row); transparent where it did not change, if blended.
    std::uint32_t boxPixel(int column, int row, bool blended) const;
    // The rectangle as a VP8L chunk, blended or not.
    bool encodeRectangle(bool blended, std::vector<std::uint8_t>& chunk, std::string& why) const;

    int scale;
    FrameChange change;
    std::atomic<bool>& usesAlpha;
};
