#pragma once

#include <array>

// A speed of the walk. Full runs passes back to back; the others cap the passes a second.
struct Speed {
    const char* caption;
    int passesPerSecond; // fullSpeed for no cap
};

inline constexpr int fullSpeed = 0;
// The speed at which a screensaver shows the walk unless told otherwise.
inline constexpr int slowSpeed = 200;

// The speeds, in menu order; the walk starts at Full.
inline constexpr std::array<Speed, 5> speeds{{
    {"Full", fullSpeed},
    {"Fast", 20000},
    {"Medium", 2000},
    {"Slow", slowSpeed},
    {"Crawl", 20},
}};
