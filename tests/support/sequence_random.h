#pragma once

#include "support/journal.h"
#include "walk/uniform_random.h"

#include <cstdint>

// An endless, fixed sequence of draws with 24 significant bits each, from a plain linear
// congruential generator; journals "draw" and "reseed" like the scripted source. The clock plays
// no part, so a walk driven by it is the same on every run.
class SequenceRandom final : public UniformRandom {
public:
    explicit SequenceRandom(Journal& journal)
        : journal(journal) {}

    float draw() override;
    void reseed() override { journal.add("reseed"); }

private:
    Journal& journal;
    std::uint64_t state = 20261222;
};
