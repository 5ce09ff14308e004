#include "raster.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

constexpr int penWidth = 2;

std::uint32_t wordOf(ColourValue c) {
    return 0xFF000000u | static_cast<std::uint32_t>(redOf(c)) << 16 |
           static_cast<std::uint32_t>(greenOf(c)) << 8 | static_cast<std::uint32_t>(blueOf(c));
}

} // namespace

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

void Raster::PSet(int x, int y, ColourValue colour) {
    stamp(x, y, wordOf(colour));
    touch(x, y, x + penWidth, y + penWidth);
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
    touch(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + penWidth,
          std::max(y1, y2) + penWidth);
}

ColourValue Raster::pixel(int x, int y) const {
    const std::uint32_t word = pixels[static_cast<std::size_t>(y * width + x)];
    return rgbColour(static_cast<int>(word >> 16 & 0xFF), static_cast<int>(word >> 8 & 0xFF),
                     static_cast<int>(word & 0xFF));
}

DirtyBox Raster::takeDirty() {
    return std::exchange(dirty, DirtyBox{});
}

void Raster::fill() {
    pixels.fill(wordOf(background));
    touch(0, 0, width, height);
}

// The pen covers (x, y) and the pixels to its right and below it.
void Raster::stamp(int x, int y, std::uint32_t word) {
    if (x >= 0 && x < width - 1 && y >= 0 && y < height - 1) {
        std::uint32_t* row = &pixels[static_cast<std::size_t>(y * width + x)];
        row[0] = row[1] = row[width] = row[width + 1] = word;
        return;
    }
    const int left = std::max(x, 0);
    const int right = std::min(x + penWidth, width);
    const int top = std::max(y, 0);
    const int bottom = std::min(y + penWidth, height);
    for (int row = top; row < bottom; ++row)
        for (int column = left; column < right; ++column)
            pixels[static_cast<std::size_t>(row * width + column)] = word;
}

void Raster::touch(int left, int top, int right, int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width);
    bottom = std::min(bottom, height);
    if (left >= right || top >= bottom) return;
    if (dirty.empty()) {
        dirty = {left, top, right, bottom};
        return;
    }
    dirty = {std::min(dirty.left, left), std::min(dirty.top, top), std::max(dirty.right, right),
             std::max(dirty.bottom, bottom)};
}
