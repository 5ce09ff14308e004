#include "cli/walk_changes.h"
#include "design/options.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

// A list as a link writes it reads back as the same changes, in the order made, and writes the
// same text again.
TEST(WalkChanges, ALinksListReadsBackAsTheSameChanges) {
    const std::string text = "0:draw=lines,1000:refresh=on-wrap,1000:background=black,5200:spacing="
                             "6,5200:colours=bright";
    const WalkChanges::Read read = WalkChanges::read(text, 5200);
    ASSERT_TRUE(read.problem.empty()) << read.problem.said();
    const std::vector<WalkChange> expected{
        {0, &markGroup, codeOf(Mark::line)},
        {1000, &refreshGroup, codeOf(Refresh::onWrap)},
        {1000, nullptr, 2},
        {5200, &spacingGroup, 6},
        {5200, &colourGroup, codeOf(Colours::whiteAndYellow)},
    };
    EXPECT_EQ(read.changes.list(), expected);
    EXPECT_EQ(read.changes.text(), text);
    EXPECT_TRUE(WalkChanges::read("", 0).changes.empty());
}

// Each fault of a list is named with the part at fault, and no change is taken from it.
TEST(WalkChanges, AFaultyListIsRefusedWithItsReason) {
    const std::pair<const char*, const char*> cases[] = {
        {"1000", "'1000' is not a change: the passes before it, a colon, then a setting and its "
                 "value, as in 1000:draw=lines."},
        {"draw=lines", "'draw=lines' is not a change"},
        {"x:draw=lines", "'x:draw=lines' is not a change"},
        {"-5:draw=lines", "'-5:draw=lines' is not a change"},
        {"99999999999999999999:draw=lines", "is not a change"},
        {"10:draw=lines,", "'' is not a change"},
        {"10=draw:lines", "'10=draw:lines' is not a change"},
        {"10:shape=lines", "'shape' is not one of draw, refresh, spacing, colours, background."},
        {"10:draw=curves", "draw: 'curves' is not one of pixels, lines."},
        {"10:background=pink", "background: 'pink' is not one of aqua, black, blue, brown,"},
        {"10:spacing=7", "spacing: '7' is not one of 1, 2, 3, 4, 5, 6."},
        {"20:draw=lines,10:spacing=2",
         "'10:spacing=2' comes before the change before it, after 20 passes."},
        {"5001:draw=lines", "'5001:draw=lines' comes after the walk's 5000 passes."},
    };
    for (const auto& [text, reason] : cases) {
        const WalkChanges::Read read = WalkChanges::read(text, 5000);
        const std::string said = read.problem.said();
        EXPECT_NE(said.find(reason), std::string::npos) << text << ": " << said;
        EXPECT_EQ(said.rfind("--changes: ", 0), 0u) << text;
        EXPECT_TRUE(read.changes.empty()) << text;
    }
}

// A replay runs the passes in stretches that end where a change is due, makes each change once,
// and goes on where the last replay stopped.
TEST(WalkChanges, AReplayMakesEachChangeAfterThePassesBeforeIt) {
    WalkChanges::Read read =
        WalkChanges::read("0:draw=lines,300:spacing=2,300:spacing=3,900:draw=pixels", 1000);
    ASSERT_TRUE(read.problem.empty()) << read.problem.said();
    std::vector<std::string> happened;
    std::uint64_t done = 0;
    const auto run = [&](std::uint64_t count) {
        done += count;
        happened.push_back("run " + std::to_string(count));
    };
    const auto make = [&](const WalkChange& change) {
        happened.push_back(std::string(change.group->key) + " at " + std::to_string(done));
    };
    read.changes.replay(0, 500, run, make);
    read.changes.replay(done, 500, run, make);
    const std::vector<std::string> expected{"draw at 0", "run 300",     "spacing at 300", "run 200",
                                            "run 400",   "draw at 900", "run 100"};
    EXPECT_EQ(happened, expected);
}

// A change noted twice at the same pass keeps the later; other changes at that pass stay.
TEST(WalkChanges, ALaterChangeOfTheSameSettingAtTheSamePassReplacesIt) {
    WalkChanges changes;
    changes.add({10, &spacingGroup, 2});
    changes.add({10, nullptr, 3});
    changes.add({10, &spacingGroup, 5});
    changes.add({12, &spacingGroup, 6});
    EXPECT_EQ(changes.text(), "10:background=red,10:spacing=5,12:spacing=6");
}
