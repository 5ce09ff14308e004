#pragma once

#include "walk/always_inline.h"
#include "walk/changed_box.h"
#include "walk/colour.h"
#include "walk/drawing_surface.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

// An in-memory surface. Pixels are stored row by row as 0xFFRRGGBB words, the layout a
// 32-bit RGB image shows directly.
//
// Every change marks the rows it touched: a mark costs two stores that nothing waits for, where
// widening a box would cost a chain of compares on every mark. A viewer takes the box around the
// pixels that differ from what it took last, found by comparing the marked rows with a copy of
// them kept from then.
//
// A clear costs what was drawn since the last one: the marks since the surface was last all
// background are remembered, and a clear paints them over in the background. Past a few thousand
// dots, or lines of more pixels than half the surface, a clear fills the whole surface instead.
class Raster final : public DrawingSurface {
public:
    Raster();

    void clear() override;
    void dot(int x, int y, ColourValue colour) override;
    void line(int x1, int y1, int x2, int y2, ColourValue colour) override;
    void setBackground(ColourValue colour) override;
    ColourValue background() const override { return backgroundColour; }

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

    // A mark drawn since the surface was last all background: a line's two ends, or a dot's
    // place twice. Its own type, which cannot alias the pixels.
    struct DrawnMark {
        std::int16_t x1, y1, x2, y2;
    };
    static constexpr std::size_t drawnCapacity = 4096;
    static constexpr std::size_t drawnPixelsCapacity = width * height / 2;

    void fill();
    // Paints the pen at (x, y); whether any of it lies inside.
    bool stamp(int x, int y, std::uint32_t word);
    bool stampClipped(int x, int y, std::uint32_t word);
    // Paints the line with the pen and marks its rows.
    void paintLine(int x1, int y1, int x2, int y2, std::uint32_t word);
    // Paints a line whose pen lies inside the area at both ends.
    void paintInside(int x1, int y1, int x2, int y2, std::uint32_t word);
    // Paints the background over a line, and maybe over pixels around it.
    void eraseLine(int x1, int y1, int x2, int y2, std::uint32_t word);

    // The points of a line inside the area, a step of its major axis each. At step i the minor
    // axis has moved product_i >> 40 pixels, where product_0 is product and each step adds
    // growth; a step moves the pixel by majorStep and a pixel of the minor axis by minorStep.
    struct Steps {
        Steps(int x1, int y1, int x2, int y2);

        int major;
        std::ptrdiff_t alongX;
        std::ptrdiff_t alongY;
        std::ptrdiff_t majorStep;
        std::ptrdiff_t minorStep;
        std::uint64_t growth;
        std::uint64_t product;
    };
    // Marks rows top..bottom - 1 as changed.
    void touch(int top, int bottom);
    // Notes a mark for the next clear; one that the next clear could not restore cheaply makes
    // it fill the whole surface.
    void remember(DrawnMark mark, std::size_t pixelCount);

    std::array<std::uint32_t, width * height> pixels{};
    ColourValue backgroundColour = rgbColour(192, 192, 192);
    // One flag a row, and two spare ones below for the rows of a mark on the bottom edge. Flags
    // of type bool, which unlike bytes cannot alias the walk's other data.
    std::array<bool, height + 2> changedRows{};
    // The pixels as the last call of takeDirty saw them.
    std::array<std::uint32_t, width * height> taken{};
    // The marks since the surface was last all background, as many as drawnCount up to the
    // capacity; a count past it means too many. The count and the pixels they cover are of a
    // type of their own, which the pixels cannot alias.
    std::array<DrawnMark, drawnCapacity> drawn{};
    std::size_t drawnCount = 0;
    std::size_t drawnPixels = 0;
};

// The walk calls these for every mark, so they are inlined into its step.

// A dot that paints anything lies within a pixel of the area, so its place fits a mark.
MORVANE_ALWAYS_INLINE void Raster::dot(int x, int y, ColourValue colour) {
    if (stamp(x, y, wordOf(colour))) {
        const auto dotX = static_cast<std::int16_t>(x);
        const auto dotY = static_cast<std::int16_t>(y);
        remember({dotX, dotY, dotX, dotY}, 0);
    }
    const auto row = static_cast<std::size_t>(std::clamp(y, 0, height));
    changedRows[row] = changedRows[row + 1] = true;
}

// The pen covers (x, y) and the pixels to its right and below it.
MORVANE_ALWAYS_INLINE bool Raster::stamp(int x, int y, std::uint32_t word) {
    if (x < 0 || x >= width - 1 || y < 0 || y >= height - 1) return stampClipped(x, y, word);
    std::uint32_t* row = &pixels[static_cast<std::size_t>(y * width + x)];
    row[0] = row[1] = row[width] = row[width + 1] = word;
    return true;
}

// Past the capacity only the count goes on, so that the next clear fills everything; the test goes
// the same way for thousands of marks on end and costs next to nothing.
MORVANE_ALWAYS_INLINE void Raster::remember(DrawnMark mark, std::size_t pixelCount) {
    if (drawnCount < drawnCapacity) drawn[drawnCount] = mark;
    ++drawnCount;
    drawnPixels += pixelCount;
}
