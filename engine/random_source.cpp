/*
 * Reads the real-time clock as one count of nanoseconds since 1970.
 */
#include "random_source.h"

#include <ctime>

std::uint64_t RandomSource::systemClock() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000u +
           static_cast<std::uint64_t>(now.tv_nsec);
}
