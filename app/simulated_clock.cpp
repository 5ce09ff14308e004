/*
 * Both readings rest on one elapsed count: advance moves now and seeded alike, while setSeed
 * shifts only seeded.
 */
#include "app/simulated_clock.h"

namespace {

std::int64_t elapsedNs = 0;
std::uint64_t seed = 0;

} // namespace

std::int64_t SimulatedClock::now() {
    return elapsedNs;
}

std::uint64_t SimulatedClock::seeded() {
    return seed + static_cast<std::uint64_t>(elapsedNs);
}

void SimulatedClock::setSeed(std::uint64_t value) {
    seed = value;
}

void SimulatedClock::advance(std::int64_t ns) {
    elapsedNs += ns;
}
