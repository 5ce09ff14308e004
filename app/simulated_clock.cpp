/*
 * Keeps one process-wide nanosecond count, zero until advance() adds to it.
 */
#include "app/simulated_clock.h"

namespace {

std::int64_t elapsedNs = 0;

} // namespace

std::int64_t SimulatedClock::now() {
    return elapsedNs;
}

void SimulatedClock::advance(std::int64_t ns) {
    elapsedNs += ns;
}
