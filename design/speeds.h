#pragma once

#include <array>

// A speed of the walk. Full runs passes back to back; the others cap the passes a second. The
// key names it on the command line and in the settings and never changes; the caption is what
// the menu shows.
struct Speed {
    const char* key;
    const char* objectName;
    const char* caption;
    int passesPerSecond; // fullSpeed for no cap
};

inline constexpr int fullSpeed = 0;
// The speed at which a screensaver shows the walk unless told otherwise.
inline constexpr int slowSpeed = 200;

// The speeds, in menu order; the walk starts at Full.
inline constexpr std::array<Speed, 5> speeds{{
    {"full", "mnuSpeedFull", "Full", fullSpeed},
    {"fast", "mnuSpeedFast", "Fast", 20000},
    {"medium", "mnuSpeedMedium", "Medium", 2000},
    {"slow", "mnuSpeedSlow", "Slow", slowSpeed},
    {"crawl", "mnuSpeedCrawl", "Crawl", 20},
}};

// The speed of that many passes a second; null for a rate of no speed.
constexpr const Speed* speedOf(int passesPerSecond) {
    for (const Speed& speed : speeds)
        if (speed.passesPerSecond == passesPerSecond) return &speed;
    return nullptr;
}
