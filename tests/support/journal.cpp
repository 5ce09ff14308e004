/*
 * Counts journal entries by their opening characters; an empty prefix matches every entry.
 */
#include "support/journal.h"

#include <algorithm>

int Journal::count(const std::string& prefix) const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const auto& e) {
        return e.compare(0, prefix.size(), prefix) == 0;
    }));
}
