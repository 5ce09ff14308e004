#pragma once

#include "walk/frame_schedule.h"

#include <cstdint>

// A loop's clock for a test: the system's steady clock until a test takes it over; from then on
// it stands still but for a tick at every reading and what the test moves it on by.
struct TestClock {
    static constexpr std::int64_t tickNs = 20'000;

    std::int64_t read() { return manual ? now += tickNs : FrameSchedule::steadyClock(); }
    // Takes the clock over, from the system's clock's reading now.
    void takeOver() {
        now = FrameSchedule::steadyClock();
        manual = true;
    }

    bool manual = false;
    std::int64_t now = 0;
};
