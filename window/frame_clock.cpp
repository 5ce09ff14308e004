/*
 * Moves the display's frame deadlines forward, dropping those already past.
 */
#include "frame_clock.h"

void FrameClock::advance(std::int64_t now) {
    next += interval;
    // A deadline equal to now counts as missed, so the result is later than now. With interval 10,
    // deadline 100 and now 135, the first step gives 110, then 25 / 10 * 10 + 10 adds 30: 140,
    // still in phase.
    if (next <= now) next += (now - next) / interval * interval + interval;
}
