// Replays one long walk through every combination of settings from a fixed sequence of draws,
// and compares every call that reaches the random source and the surface, and the walk state
// after every step, with a trace recorded from an earlier build of the engine. Any change to
// what the engine does, in what order, shows here.
//
// After a change that is meant to alter the walk, record the trace again with
//   MORVANE_RECORD_GOLDEN=1 build/bin/engine_tests --gtest_filter='GoldenWalk.*'

#include "support/journal.h"
#include "support/recording_surface.h"
#include "support/sequence_random.h"
#include "support/test_walk_engine.h"
#include "walk/walk_state.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int stepsPerSetting = 500;

// FNV-1a over every journal entry and state line of a stretch of the walk.
class TraceDigest {
public:
    void add(const std::string& line) {
        for (const char c : line + '\n') {
            value ^= static_cast<unsigned char>(c);
            value *= 0x100000001B3u;
        }
    }
    std::uint64_t value = 0xCBF29CE484222325u;
};

std::string stateLine(const WalkState& s) {
    std::ostringstream line;
    line << "state " << s.x << ' ' << s.y << ' ' << s.heading << ' ' << s.colourIndex;
    return line.str();
}

// One line a setting: the four codes, the digest of its stretch and the state at its end.
std::vector<std::string> walkEverySetting() {
    Journal journal;
    SequenceRandom random(journal);
    RecordingSurface surface(journal);
    WalkState state;
    state.startUp(random);
    TestWalkEngine engine(state, random, surface);
    std::vector<std::string> lines;
    for (int mark : {1, 2})
        for (int refresh : {1, 2, 3})
            for (int spacing = 1; spacing <= 6; ++spacing)
                for (int colours : {1, 2}) {
                    state.mark = static_cast<Mark>(mark);
                    state.refresh = static_cast<Refresh>(refresh);
                    state.spacing = spacing;
                    state.colours = static_cast<Colours>(colours);
                    TraceDigest digest;
                    for (int step = 0; step < stepsPerSetting; ++step) {
                        journal.clear();
                        engine.step();
                        for (const auto& entry : journal.all())
                            digest.add(entry);
                        digest.add(stateLine(state));
                    }
                    std::ostringstream line;
                    line << mark << ' ' << refresh << ' ' << spacing << ' ' << colours << ' '
                         << std::hex << digest.value << std::dec << ' ' << stateLine(state);
                    lines.push_back(line.str());
                }
    return lines;
}

std::vector<std::string> readLines(const char* path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line.front() != '#') lines.push_back(line);
    return lines;
}

} // namespace

TEST(GoldenWalk, EverySettingReplaysTheRecordedTrace) {
    const std::vector<std::string> walked = walkEverySetting();
    ASSERT_EQ(walked.size(), 72u);
    if (std::getenv("MORVANE_RECORD_GOLDEN")) {
        std::ofstream file(MORVANE_GOLDEN_WALK);
        file << "# mark refresh spacing colours trace-digest final-state\n";
        for (const auto& line : walked)
            file << line << '\n';
        GTEST_SKIP() << "recorded " << MORVANE_GOLDEN_WALK;
    }
    const std::vector<std::string> golden = readLines(MORVANE_GOLDEN_WALK);
    ASSERT_EQ(golden.size(), walked.size()) << "cannot read " << MORVANE_GOLDEN_WALK;
    for (std::size_t i = 0; i < golden.size(); ++i)
        EXPECT_EQ(walked[i], golden[i]) << "the walk departs from the trace in setting " << i;
}
