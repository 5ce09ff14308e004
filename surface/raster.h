#pragma once

#include "always_inline.h"
#include "changed_box.h"
#include "colour.h"
#include "drawing_surface.h"

#include <algorithm>
#include <array>
#include <cstdint>

// An in-memory surface. Pixels are stored row by row as 0xFFRRGGBB words, the layout a
// 32-bit RGB image shows directly. Every change marks the rows it touched: a mark costs two
// stores that nothing waits for, where widening a box would cost a chain of compares on every
// mark. A viewer takes the box around the pixels that differ from what it took last, found by
// comparing the marked rows with a copy of them kept from then.
class Raster final : public DrawingSurface {
public:
    Raster();

    void Cls() override;
    void PSet(int x, int y, ColourValue colour) override;
    void Line(int x1, int y1, int x2, int y2, ColourValue colour) override;
    void setBackColor(ColourValue colour) override;
    ColourValue BackColor() const override { return background; }

    // The colour value of the pixel at (x, y), which must lie inside the area.
    ColourValue pixel(int x, int y) const;
    // The rows of pixels, width words each, for showing the raster without a copy.
    const std::uint32_t* words() const { return pixels.data(); }
    static constexpr int bytesPerLine = width * 4;

    // The box around every pixel that differs from what the previous call saw (all of them at
    // the first call); clears the marks.
    DirtyBox takeDirty();

private:
    static constexpr int penWidth = 2;

    void fill();
    void stamp(int x, int y, std::uint32_t word);
    void stampClipped(int x, int y, std::uint32_t word);
    // Marks rows top..bottom - 1 as changed.
    void touch(int top, int bottom);

    std::array<std::uint32_t, width * height> pixels{};
    ColourValue background = rgbColour(192, 192, 192);
    // One flag a row, and two spare ones below for the rows of a mark on the bottom edge. Flags
    // of type bool, which unlike bytes cannot alias the walk's other data.
    std::array<bool, height + 2> changedRows{};
    // The pixels as the last call of takeDirty saw them.
    std::array<std::uint32_t, width * height> taken{};
};

// The walk calls these for every mark, so they are inlined into its step.

MORVANE_ALWAYS_INLINE void Raster::PSet(int x, int y, ColourValue colour) {
    stamp(x, y, wordOf(colour));
    const auto row = static_cast<std::size_t>(std::clamp(y, 0, height));
    changedRows[row] = changedRows[row + 1] = true;
}

// The pen covers (x, y) and the pixels to its right and below it.
MORVANE_ALWAYS_INLINE void Raster::stamp(int x, int y, std::uint32_t word) {
    if (x < 0 || x >= width - 1 || y < 0 || y >= height - 1) {
        stampClipped(x, y, word);
        return;
    }
    std::uint32_t* row = &pixels[static_cast<std::size_t>(y * width + x)];
    row[0] = row[1] = row[width] = row[width + 1] = word;
}
