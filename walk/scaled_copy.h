#pragma once

#include "walk/raster.h"

#include <cstddef>
#include <cstdint>

// Copies the box of a raster's words into a picture scale times its size, each pixel a solid
// block of scale x scale words; the picture's rows are stride words apart.
void copyScaled(const std::uint32_t* raster, std::uint32_t* scaled, std::ptrdiff_t stride,
                int scale, const DirtyBox& box);
