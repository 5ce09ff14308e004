#pragma once

#include "walk/raster.h"

#include <cstdint>

// The zooms of the window: each surface pixel a block of 1 x 1 up to 4 x 4 window pixels.
inline constexpr int smallestZoom = 1;
inline constexpr int largestZoom = 4;
// The pixels of the largest picture a recording makes: the surface at the largest zoom.
inline constexpr std::uint64_t largestPicturePixels =
    std::uint64_t{Raster::width} * largestZoom * Raster::height * largestZoom;
