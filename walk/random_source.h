#pragma once

#include "walk/always_inline.h"
#include "walk/uniform_random.h"

#include <cstdint>
#include <ctime>

// The walk's random source: a 64-bit linear congruential generator whose top 24 bits make each
// draw. It starts from one fixed state on every run and is reseeded from the system clock, from a
// clock passed in, or, seeded, from a reading that only the passes made move on.
class RandomSource final : public UniformRandom {
public:
    using Clock = std::uint64_t (*)();

    // Nanoseconds of the system's real-time clock, read at the kernel's tick. The walk reseeds
    // many times within one tick by design and only needs each reseed to change the state, so
    // the coarse reading, several times cheaper than the exact one, serves; where the system
    // has no coarse clock, the exact one does.
    MORVANE_ALWAYS_INLINE static std::uint64_t systemClock() {
        timespec now;
#ifdef CLOCK_REALTIME_COARSE
        if (clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0)
#endif
            clock_gettime(CLOCK_REALTIME, &now);
        return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000u +
               static_cast<std::uint64_t>(now.tv_nsec);
    }

    // What a seeded source's reading moves on by at each pass made.
    static constexpr std::uint64_t seededPassNs = 1'000;

    // Reseeds from the system clock, or from the clock given.
    explicit RandomSource(Clock clock = nullptr)
        : clock(clock) {}
    // Reseeds from the seed plus seededPassNs for each pass made, so that the walk after P passes
    // is one walk however its passes were paced.
    static RandomSource seeded(std::uint64_t seed) {
        RandomSource source;
        source.isSeeded = true;
        source.seededReading = seed;
        return source;
    }

    // Counts a pass as made: a seeded source's reading moves on.
    MORVANE_ALWAYS_INLINE void passMade() {
        seededReading += seededPassNs;
    }

    // k / 2^24 for the next 24-bit value k: exactly representable, at most 1 - 2^-24.
    MORVANE_ALWAYS_INLINE float draw() override {
        return static_cast<float>(next()) * 0x1p-24f;
    }
    // (k * n) >> 24, which is floor(draw() * n) for the same k, computed without floating point.
    MORVANE_ALWAYS_INLINE int below(int n) override {
        return static_cast<int>(static_cast<std::uint64_t>(next()) * static_cast<unsigned>(n) >>
                                24);
    }
    // The reading goes in shifted up by one with the low bit set, so every reseed changes the
    // state, its low bit included, even when the clock reads the same as at the last reseed; a
    // change in the low bit alone already changes the top bits of the next draw.
    MORVANE_ALWAYS_INLINE void reseed() override {
        state ^= (isSeeded ? seededReading : clock ? clock() : systemClock()) << 1 | 1;
    }

private:
    MORVANE_ALWAYS_INLINE std::uint32_t next() {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<std::uint32_t>(state >> 40);
    }

    // Null for the system clock, which is then read directly: the walk reseeds millions of times
    // a second, and a call through a pointer costs a noticeable part of that.
    Clock clock;
    bool isSeeded = false;
    std::uint64_t seededReading = 0;
    std::uint64_t state = 0x6D6F7276616E6531u;
};
