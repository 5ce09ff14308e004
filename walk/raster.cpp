#include "walk/raster.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <utility>

namespace {

// The steps of a line inside the area: the division of a step's numerator by 2 major is a
// multiplication by ceil(2^40 / (2 major)) and a shift, exact for every numerator such a line
// can have (below 2^17, and 2 major below 2^10); the scale of every major such a line can have.
constexpr int stepShift = 40;
constexpr auto stepScales = [] {
    std::array<std::uint64_t, Raster::width> scales{};
    for (std::uint64_t major = 1; major < scales.size(); ++major)
        scales[major] = ((std::uint64_t{1} << stepShift) + 2 * major - 1) / (2 * major);
    return scales;
}();

bool fitsAMark(int coordinate) {
    return coordinate >= std::numeric_limits<std::int16_t>::min() &&
           coordinate <= std::numeric_limits<std::int16_t>::max();
}

} // namespace

Raster::Raster() {
    fill();
}

// The surface was all background when the marks remembered began, so painting them over in the
// background makes it all background again; anything more would have been too many to remember.
void Raster::clear() {
    if (drawnCount > drawnCapacity || drawnPixels > drawnPixelsCapacity) {
        fill();
        return;
    }
    const std::uint32_t word = wordOf(backgroundColour);
    for (std::size_t i = 0; i < drawnCount; ++i) {
        const DrawnMark& mark = drawn[i];
        if (mark.x1 == mark.x2 && mark.y1 == mark.y2) {
            stamp(mark.x1, mark.y1, word);
            touch(mark.y1, mark.y1 + penWidth);
        } else {
            eraseLine(mark.x1, mark.y1, mark.x2, mark.y2, word);
        }
    }
    drawnCount = drawnPixels = 0;
}

void Raster::setBackground(ColourValue colour) {
    backgroundColour = colour;
    fill();
}

void Raster::line(int x1, int y1, int x2, int y2, ColourValue colour) {
    paintLine(x1, y1, x2, y2, wordOf(colour));
    if (!fitsAMark(x1) || !fitsAMark(y1) || !fitsAMark(x2) || !fitsAMark(y2)) {
        drawnCount = drawnCapacity + 1;
        return;
    }
    const auto length = static_cast<std::size_t>(std::max(std::abs(x2 - x1), std::abs(y2 - y1)));
    remember({static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1),
              static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2)},
             penWidth * (length + penWidth));
}

// Bresenham's line from the first end to the second, the pen at every point, each point found
// from its number alone rather than by the error term's branch; a line inside the area at both
// ends is not clipped (docs/design.md gives the arithmetic).
void Raster::paintLine(int x1, int y1, int x2, int y2, std::uint32_t word) {
    touch(std::min(y1, y2), std::max(y1, y2) + penWidth);
    if (std::min(x1, x2) >= 0 && std::max(x1, x2) < width - 1 && std::min(y1, y2) >= 0 &&
        std::max(y1, y2) < height - 1) {
        paintInside(x1, y1, x2, y2, word);
        return;
    }
    const auto dx = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(x2) - x1));
    const auto dy = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(y2) - y1));
    const bool shallow = dx >= dy;
    const std::uint64_t major = shallow ? dx : dy;
    const std::uint64_t minor = shallow ? dy : dx;
    const std::int64_t sx = x1 < x2 ? 1 : -1;
    const std::int64_t sy = y1 < y2 ? 1 : -1;
    for (std::uint64_t i = 0; i <= major; ++i) {
        const std::uint64_t moved = major ? (2 * i * minor + major) / (2 * major) : 0;
        const auto alongX = static_cast<std::int64_t>(shallow ? i : moved);
        const auto alongY = static_cast<std::int64_t>(shallow ? moved : i);
        stamp(static_cast<int>(x1 + sx * alongX), static_cast<int>(y1 + sy * alongY), word);
    }
}

Raster::Steps::Steps(int x1, int y1, int x2, int y2) {
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    const bool shallow = dx >= dy;
    major = shallow ? dx : dy;
    const int minor = shallow ? dy : dx;
    alongX = x1 < x2 ? 1 : -1;
    alongY = y1 < y2 ? width : -width;
    majorStep = shallow ? alongX : alongY;
    minorStep = shallow ? alongY : alongX;
    const std::uint64_t scale = stepScales[static_cast<std::size_t>(major)];
    growth = 2 * static_cast<std::uint64_t>(minor) * scale;
    product = static_cast<std::uint64_t>(major) * scale;
}

void Raster::paintInside(int x1, int y1, int x2, int y2, std::uint32_t word) {
    const Steps steps(x1, y1, x2, y2);
    std::uint32_t* const first = &pixels[static_cast<std::size_t>(y1 * width + x1)];
    std::uint64_t product = steps.product;
    for (int i = 0; i <= steps.major; ++i, product += steps.growth) {
        std::uint32_t* at = first + i * steps.majorStep +
                            static_cast<std::ptrdiff_t>(product >> stepShift) * steps.minorStep;
        at[0] = at[1] = at[width] = at[width + 1] = word;
    }
}

// Where the line has room around its pen, a block of 4 x 4 pixels covers the pens of each three
// points in turn: three neighbouring points lie within two pixels of each other each way, so
// their pens fit the block from the smallest of their columns and rows, which the direction of the
// line gives. The pixels of a block beyond the pens are background already: whatever is not
// background is a mark this clear paints over.
void Raster::eraseLine(int x1, int y1, int x2, int y2, std::uint32_t word) {
    constexpr int points = 3;
    constexpr int block = 4;
    if (std::min(x1, x2) < points - 1 || std::max(x1, x2) > width - block ||
        std::min(y1, y2) < points - 1 || std::max(y1, y2) > height - block) {
        paintLine(x1, y1, x2, y2, word);
        return;
    }
    touch(std::min(y1, y2) - (points - 1), std::max(y1, y2) + block);
    const Steps steps(x1, y1, x2, y2);
    std::uint32_t* const corner = &pixels[static_cast<std::size_t>(y1 * width + x1)] +
                                  std::min<std::ptrdiff_t>(steps.alongX, 0) * (points - 1) +
                                  std::min<std::ptrdiff_t>(steps.alongY, 0) * (points - 1);
    std::uint64_t product = steps.product;
    for (int i = 0; i <= steps.major; i += points, product += points * steps.growth) {
        std::uint32_t* at = corner + i * steps.majorStep +
                            static_cast<std::ptrdiff_t>(product >> stepShift) * steps.minorStep;
        for (int row = 0; row < block; ++row, at += width)
            std::fill_n(at, block, word);
    }
}

ColourValue Raster::pixel(int x, int y) const {
    const std::uint32_t word = pixels[static_cast<std::size_t>(y * width + x)];
    return rgbColour(static_cast<int>(word >> 16 & 0xFF), static_cast<int>(word >> 8 & 0xFF),
                     static_cast<int>(word & 0xFF));
}

// Only the rows from the first marked to the last are looked at, found by a search of the flags'
// bytes, in which true is 1.
DirtyBox Raster::takeDirty() {
    const bool* flags = changedRows.data();
    const auto* firstMarked = static_cast<const bool*>(std::memchr(flags, true, height));
    DirtyBox box;
    if (firstMarked) {
        const auto* lastMarked = static_cast<const bool*>(memrchr(flags, true, height));
        const auto top = static_cast<int>(firstMarked - flags);
        const auto bottom = static_cast<int>(lastMarked - flags) + 1;
        box = changedBox(
            pixels.data(), taken.data(), width, {0, top, width, bottom},
            [flags](int row) { return flags[row]; },
            [this](int row, int first, int last) {
                const auto from = static_cast<std::ptrdiff_t>(row * width + first);
                std::copy(pixels.begin() + from, pixels.begin() + from + (last - first),
                          taken.begin() + from);
            });
    }
    changedRows.fill(false);
    return box;
}

void Raster::touch(int top, int bottom) {
    top = std::clamp(top, 0, height);
    bottom = std::clamp(bottom, 0, height);
    std::fill(changedRows.begin() + top, changedRows.begin() + bottom, true);
}

void Raster::fill() {
    pixels.fill(wordOf(backgroundColour));
    touch(0, height);
    drawnCount = drawnPixels = 0;
}

bool Raster::stampClipped(int x, int y, std::uint32_t word) {
    const int left = std::max(x, 0);
    const int right = std::min(x + penWidth, width);
    const int top = std::max(y, 0);
    const int bottom = std::min(y + penWidth, height);
    for (int row = top; row < bottom; ++row)
        for (int column = left; column < right; ++column)
            pixels[static_cast<std::size_t>(row * width + column)] = word;
    return left < right && top < bottom;
}
