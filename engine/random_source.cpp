#include "random_source.h"

#include <chrono>

namespace {

constexpr std::uint64_t golden = 0x9E3779B97F4A7C15u;

std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

} // namespace

std::uint64_t RandomSource::systemClock() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

RandomSource::RandomSource(Clock clock)
    : clock(clock) {}

// The top 24 bits of the next output, scaled by 2^-24: exactly representable, at most 1 - 2^-24.
float RandomSource::draw() {
    return static_cast<float>(next() >> 40) * 0x1p-24f;
}

// The state moves on by a full generator step as well as taking in the reading, so equal
// readings in a row still lead to different states.
void RandomSource::reseed() {
    state = mix(state ^ clock()) + golden;
}

std::uint64_t RandomSource::next() {
    state += golden;
    return mix(state);
}
