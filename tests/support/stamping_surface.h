#pragma once

#include "walk/always_inline.h"
#include "walk/drawing_surface.h"

#include <array>
#include <cstdint>

// The surface drawn the plain way, as the raster once drew it: a clear fills every pixel, and a
// line stamps the two-pixel pen at every point of Bresenham's line. The yardstick the raster's
// lines and clears are held to, pixel for pixel and in speed; its dots are the raster's own.
class StampingSurface final : public DrawingSurface {
public:
    StampingSurface();

    void clear() override;
    void dot(int x, int y, ColourValue colour) override;
    void line(int x1, int y1, int x2, int y2, ColourValue colour) override;
    void setBackground(ColourValue colour) override;
    ColourValue background() const override { return backgroundColour; }

    // The rows of pixels as 0xFFRRGGBB words, as the raster holds them.
    const std::uint32_t* words() const { return pixels.data(); }

private:
    void stamp(int x, int y, std::uint32_t word);
    void stampClipped(int x, int y, std::uint32_t word);

    std::array<std::uint32_t, width * height> pixels{};
    ColourValue backgroundColour = rgbColour(192, 192, 192);
};

MORVANE_ALWAYS_INLINE void StampingSurface::dot(int x, int y, ColourValue colour) {
    stamp(x, y, wordOf(colour));
}

// The pen covers (x, y) and the pixels to its right and below it, as far as they lie inside.
MORVANE_ALWAYS_INLINE void StampingSurface::stamp(int x, int y, std::uint32_t word) {
    if (x < 0 || x >= width - 1 || y < 0 || y >= height - 1) {
        stampClipped(x, y, word);
        return;
    }
    std::uint32_t* row = &pixels[static_cast<std::size_t>(y * width + x)];
    row[0] = row[1] = row[width] = row[width + 1] = word;
}
