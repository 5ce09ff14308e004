#pragma once

#include <array>

// The speeds of the walk, in menu order. Full runs passes back to back; the others cap the
// passes a second.
struct Speed {
    const char* caption;
    int passesPerSecond; // 0 for no cap
};

inline constexpr std::array<Speed, 5> speeds{{
    {"Full", 0},
    {"Fast", 20000},
    {"Medium", 2000},
    {"Slow", 200},
    {"Crawl", 20},
}};
