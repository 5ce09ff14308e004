/*
 * Paints lines and clears directly into an array of words, with no record of what was marked. A
 * new background repaints everything, so earlier marks are lost.
 */
#include "support/stamping_surface.h"

#include <algorithm>
#include <cstdlib>

StampingSurface::StampingSurface() {
    clear();
}

void StampingSurface::clear() {
    pixels.fill(wordOf(backgroundColour));
}

void StampingSurface::setBackground(ColourValue colour) {
    backgroundColour = colour;
    clear();
}

void StampingSurface::line(int x1, int y1, int x2, int y2, ColourValue colour) {
    const std::uint32_t word = wordOf(colour);
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (int x = x1, y = y1;;) {
        stamp(x, y, word);
        if (x == x2 && y == y2) break;
        // Both tests use the error from before the step, so x and y can move together: (0, 0) to
        // (2, 1) visits (0, 0), (1, 1), (2, 1).
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void StampingSurface::stampClipped(int x, int y, std::uint32_t word) {
    // The bounds trim the pen to the area: at (-1, -1) just pixel (0, 0) is painted.
    for (int row = std::max(y, 0); row < std::min(y + 2, height); ++row)
        for (int column = std::max(x, 0); column < std::min(x + 2, width); ++column)
            pixels[static_cast<std::size_t>(row * width + column)] = word;
}
