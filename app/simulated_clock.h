#pragma once

#include <cstdint>

// The clock of a run without a display: it stands still but for what the run moves it on by, so
// the run does the same on any machine, however busy. There is one for the process, read
// through plain functions, as the loop and the random source take their clocks.
class SimulatedClock final {
public:
    SimulatedClock() = delete;

    // Nanoseconds since the run began.
    static std::int64_t now();
    // The random source's reading: the seed, plus the nanoseconds since the run began.
    static std::uint64_t seeded();
    // Sets the seed the random source's readings start from.
    static void setSeed(std::uint64_t seed);
    // Moves the clock on by this many nanoseconds.
    static void advance(std::int64_t ns);
};
