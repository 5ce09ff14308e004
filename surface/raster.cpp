/*
 * Paints into an array of pixels and works out which part of it a viewer has to show again.
 * Drawing writes the words and flags the rows it reached, and takeDirty compares those rows with
 * its earlier copy before clearing the flags. Code that writes to pixels must also flag the rows,
 * or takeDirty misses the change.
 */
#include "raster.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

// Painted words have 0xFF in the top byte and taken starts as zeros, so the first takeDirty finds
// every pixel different.
Raster::Raster() {
    fill();
}

void Raster::Cls() {
    fill();
}

void Raster::setBackColor(ColourValue colour) {
    background = colour;
    fill();
}

// Bresenham's line, stamping the pen at every point from the first end to the second.
void Raster::Line(int x1, int y1, int x2, int y2, ColourValue colour) {
    const std::uint32_t word = wordOf(colour);
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (int x = x1, y = y1;;) {
        stamp(x, y, word);
        if (x == x2 && y == y2) break;
        // Taken once, so that both tests see the same error. From (0, 0) to (3, 1) the error
        // starts at 2 and the points are (0, 0), (1, 0), (2, 1) and (3, 1).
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
    // The bottom is exclusive: a line over rows 5 to 8 flags 5 to 9, as the pen reaches one row
    // lower.
    touch(std::min(y1, y2), std::max(y1, y2) + penWidth);
}

ColourValue Raster::pixel(int x, int y) const {
    const std::uint32_t word = pixels[static_cast<std::size_t>(y * width + x)];
    return rgbColour(static_cast<int>(word >> 16 & 0xFF), static_cast<int>(word >> 8 & 0xFF),
                     static_cast<int>(word & 0xFF));
}

DirtyBox Raster::takeDirty() {
    const DirtyBox box = changedBox(
        pixels.data(), taken.data(), width, height,
        [this](int row) { return changedRows[static_cast<std::size_t>(row)]; },
        [this](int row, int first, int last) {
            const auto from = static_cast<std::ptrdiff_t>(row * width + first);
            std::copy(pixels.begin() + from, pixels.begin() + from + (last - first),
                      taken.begin() + from);
        });
    changedRows.fill(false);
    return box;
}

void Raster::touch(int top, int bottom) {
    top = std::clamp(top, 0, height);
    bottom = std::clamp(bottom, 0, height);
    std::fill(changedRows.begin() + top, changedRows.begin() + bottom, true);
}

void Raster::fill() {
    pixels.fill(wordOf(background));
    touch(0, height);
}

void Raster::stampClipped(int x, int y, std::uint32_t word) {
    // At x = -1 only column 0 is painted; further out the range is empty and the loops do nothing.
    const int left = std::max(x, 0);
    const int right = std::min(x + penWidth, width);
    const int top = std::max(y, 0);
    const int bottom = std::min(y + penWidth, height);
    for (int row = top; row < bottom; ++row)
        for (int column = left; column < right; ++column)
            pixels[static_cast<std::size_t>(row * width + column)] = word;
}
