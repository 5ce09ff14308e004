/*
 * Runs two identical walks side by side, one through runPass and one through bare engine steps,
 * and requires equal states and journals after each pass. That pins a pass to three steps,
 * followed by writing the position as text. The position text is also tested alone: a write raises
 * its changed mark, and taking the mark lowers it.
 */
#include "support/journal.h"
#include "support/recording_surface.h"
#include "support/sequence_random.h"
#include "support/test_walk_engine.h"
#include "walk/position_text.h"
#include "walk/walk_pass.h"
#include "walk/walk_state.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A walk from the start-up state on a fixed sequence of draws.
struct Walk {
    // The start position uses up draws too, so two walks stay comparable only if both begin here.
    Walk() { state.startUp(random); }
    Journal journal;
    SequenceRandom random{journal};
    RecordingSurface surface{journal};
    WalkState state;
    TestWalkEngine engine{state, random, surface};
};

} // namespace

TEST(WalkPass, IsThreeEngineStepsThenThePositionText) {
    Walk pass;
    Walk steps;
    PositionText text;
    for (int i = 0; i < 200; ++i) {
        runPass(pass.engine, pass.state, text);
        for (int step = 0; step < 3; ++step)
            steps.engine.step();
        // These checks stop the test at once, because after one difference the later passes would
        // differ as well.
        ASSERT_EQ(pass.state, steps.state) << "pass " << i;
        ASSERT_EQ(pass.journal.all(), steps.journal.all()) << "pass " << i;
        ASSERT_TRUE(text.takeChanged());
        EXPECT_EQ(text.xText(), std::to_string(pass.state.x));
        EXPECT_EQ(text.yText(), std::to_string(pass.state.y));
    }
}

TEST(PositionText, WritesWholeNumbersAndMarksEachWrite) {
    PositionText text;
    EXPECT_FALSE(text.takeChanged());
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{320, 200}, std::pair{7, 199}}) {
        text.write(x, y);
        EXPECT_TRUE(text.takeChanged());
        EXPECT_FALSE(text.takeChanged());
        EXPECT_EQ(text.xText(), std::to_string(x));
        EXPECT_EQ(text.yText(), std::to_string(y));
    }
}
