#pragma once

#include "uniform_random.h"

#include <cstdint>

// The walk's random source: a SplitMix64 generator that starts from one fixed state on every
// run and is reseeded from an injected clock.
class RandomSource final : public UniformRandom {
public:
    using Clock = std::uint64_t (*)();

    // Nanoseconds of the system clock.
    static std::uint64_t systemClock();

    explicit RandomSource(Clock clock = systemClock);

    float draw() override;
    void reseed() override;

private:
    std::uint64_t next();

    Clock clock;
    std::uint64_t state = 0x6D6F7276616E6531u;
};
