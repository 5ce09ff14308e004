#include "walk/scaled_copy.h"

#include <algorithm>

// Each row of the box is widened once into the first of its block's rows, which the others copy.
void copyScaled(const std::uint32_t* raster, std::uint32_t* scaled, std::ptrdiff_t stride,
                int scale, const DirtyBox& box) {
    const int width = (box.right - box.left) * scale;
    for (int y = box.top; y < box.bottom; ++y) {
        const std::uint32_t* from = raster + static_cast<std::ptrdiff_t>(y) * Raster::width;
        std::uint32_t* first = scaled + y * scale * stride + box.left * scale;
        std::uint32_t* out = first;
        for (int x = box.left; x < box.right; ++x, out += scale)
            std::fill_n(out, scale, from[x]);
        for (int copy = 1; copy < scale; ++copy)
            std::copy_n(first, width, first + copy * stride);
    }
}
