/*
 * Serves queued draws from the front, journalling each request even when the queue is empty.
 */
#include "support/scripted_random.h"

#include <gtest/gtest.h>

void ScriptedRandom::then(std::initializer_list<std::pair<int, int>> outcomes) {
    // The half keeps the draw clear of rounding at the edges: {2, 4} queues 2.5 / 4 = 0.625, and
    // floor(0.625 * 4) is 2.
    for (const auto& [k, n] : outcomes)
        script.push_back((static_cast<float>(k) + 0.5f) / static_cast<float>(n));
}

void ScriptedRandom::thenRaw(std::initializer_list<float> draws) {
    script.insert(script.end(), draws.begin(), draws.end());
}

float ScriptedRandom::draw() {
    journal.add("draw");
    if (script.empty()) {
        ADD_FAILURE() << "the engine drew more often than the test scripted";
        return 0.0f;
    }
    const float u = script.front();
    script.pop_front();
    return u;
}
