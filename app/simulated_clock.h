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
    // Moves the clock on by this many nanoseconds.
    static void advance(std::int64_t ns);
};
