#pragma once

#include "support/journal.h"
#include "walk/uniform_random.h"

#include <deque>
#include <initializer_list>
#include <utility>

// A random source that returns the draws it was given, in order, and journals "draw" and
// "reseed". Running out of draws fails the test.
class ScriptedRandom final : public UniformRandom {
public:
    explicit ScriptedRandom(Journal& journal)
        : journal(journal) {}

    // Queues, for each pair {k, n}, the middle of the draws that floor(u * n) maps to k.
    void then(std::initializer_list<std::pair<int, int>> outcomes);
    // Queues raw draws.
    void thenRaw(std::initializer_list<float> draws);
    bool exhausted() const { return script.empty(); }

    float draw() override;
    void reseed() override { journal.add("reseed"); }

private:
    Journal& journal;
    std::deque<float> script;
};
