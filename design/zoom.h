#pragma once

// The zooms of the window: each surface pixel a block of 1 x 1 up to 4 x 4 window pixels.
inline constexpr int smallestZoom = 1;
inline constexpr int largestZoom = 4;
