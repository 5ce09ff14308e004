#pragma once

#include "drawing_surface.h"

#include <array>
#include <cstdint>

// The part of a raster changed since it was last taken, as a half-open pixel box.
struct DirtyBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool empty() const { return left >= right || top >= bottom; }
};

// An in-memory surface. Pixels are stored row by row as 0xFFRRGGBB words, the layout a
// 32-bit RGB image shows directly, and every change widens a dirty box that a viewer takes.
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

    // The box changed since the previous call; empties it.
    DirtyBox takeDirty();

private:
    void fill();
    void stamp(int x, int y, std::uint32_t word);
    void touch(int left, int top, int right, int bottom);

    std::array<std::uint32_t, width * height> pixels{};
    ColourValue background = rgbColour(192, 192, 192);
    DirtyBox dirty;
};
