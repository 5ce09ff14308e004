#pragma once

#include "cli/option_problem.h"
#include "design/options.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A change of an Options setting or of the background, made once the walk had run so many passes.
struct WalkChange {
    std::uint64_t pass;
    // The group of the setting changed, or null for the background.
    const OptionGroup* group;
    // The code of the group's choice, or the background 1..10.
    int code;

    bool operator==(const WalkChange&) const = default;
};

// The changes made during a walk, in the order made, so that one seed and its changes replay the
// picture after any number of passes. A recipe writes them as
// "1000:draw=lines,5200:background=black", with the command line's names of the settings and their
// values.
class WalkChanges final {
public:
    // The changes the text names, none made after lastPass; none and the problem when the text
    // is not such a list.
    struct Read;
    static Read read(std::string_view text, std::uint64_t lastPass);

    // Adds a change made now; a later change of the same setting at the same pass replaces it.
    void add(const WalkChange& change);
    // Forgets every change.
    void clear() { made.clear(); }
    const std::vector<WalkChange>& list() const { return made; }
    bool empty() const { return made.empty(); }
    // The list as a recipe writes it.
    std::string text() const;
    // Runs count passes on from the passes done through run(n), making each change not yet made
    // through make(change) once the passes before it have run.
    template <typename Run, typename Make>
    void replay(std::uint64_t done, std::uint64_t count, Run run, Make make);

private:
    std::vector<WalkChange> made;
    std::size_t next = 0;
};

template <typename Run, typename Make>
void WalkChanges::replay(std::uint64_t done, std::uint64_t count, Run run, Make make) {
    const std::uint64_t end = done + count;
    while (true) {
        for (; next < made.size() && made[next].pass <= done; ++next)
            make(made[next]);
        const std::uint64_t until = next < made.size() ? std::min(made[next].pass, end) : end;
        if (until <= done) return;
        run(until - done);
        done = until;
    }
}

struct WalkChanges::Read {
    WalkChanges changes;
    OptionProblem problem;
};
