#pragma once

#include <cstdint>

// The deadlines of the display's frames, one interval apart, on a nanosecond clock that the
// caller reads and passes in.
class FrameClock final {
public:
    // Sets the time between two frames; takes effect from the next start.
    void setInterval(std::int64_t ns) { interval = ns; }
    std::int64_t intervalNs() const { return interval; }

    // Starts counting frames: the first is due one interval after now.
    void start(std::int64_t now) { next = now + interval; }
    // When the coming frame is due.
    std::int64_t deadline() const { return next; }
    bool due(std::int64_t now) const { return now >= next; }
    // Moves on to the following frame. Frames missed by more than an interval are skipped, not
    // caught up, and the deadlines keep their phase.
    void advance(std::int64_t now);

private:
    std::int64_t interval = 16'666'667;
    std::int64_t next = 0;
};
