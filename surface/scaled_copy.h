#pragma once

#include "raster.h"

#include <cstdint>

// Copies the box of a raster's words into a picture scale times its size, each pixel a solid
// block of scale x scale words; the picture's rows are Raster::width * scale words long.
void copyScaled(const std::uint32_t* raster, std::uint32_t* scaled, int scale, const DirtyBox& box);
