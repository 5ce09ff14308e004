/*
 * Checks how a walk's state is set up: fixed defaults, then a start position from two draws, x
 * first. No reseed takes place, so a new random source leads to the same start each time.
 */
#include "support/journal.h"
#include "support/scripted_random.h"
#include "walk/random_source.h"
#include "walk/walk_state.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(StartUp, WritesTheDefaultsAndDrawsXBeforeY) {
    Journal journal;
    ScriptedRandom random(journal);
    // There are 321 outcomes for x and 201 for y, because 0 and the far edge both count as
    // positions.
    random.then({{17, 321}, {42, 201}});
    WalkState state;
    // Start-up must overwrite the heading with 0 but leave the colour index alone, so both begin
    // with values other than the defaults.
    state.heading = 5;
    state.colourIndex = 9;
    state.startUp(random);

    EXPECT_EQ(state.mark, Mark::dot);
    EXPECT_EQ(state.spacing, 1);
    EXPECT_EQ(state.colours, Colours::wholePalette);
    EXPECT_EQ(state.refresh, Refresh::never);
    EXPECT_EQ(state.heading, 0);
    EXPECT_EQ(state.x, 17);
    EXPECT_EQ(state.y, 42);
    EXPECT_EQ(state.colourIndex, 9);
    EXPECT_EQ(journal.count("reseed"), 0);
    EXPECT_TRUE(random.exhausted());
}

TEST(StartUp, ReachesBothFarEdges) {
    Journal journal;
    ScriptedRandom random(journal);
    const float largest = std::nextafter(1.0f, 0.0f);
    // Just under 1 times 321 is cut to 320, and times 201 to 200.
    random.thenRaw({largest, largest});
    WalkState state;
    state.startUp(random);
    EXPECT_EQ(state.x, 320);
    EXPECT_EQ(state.y, 200);
}

TEST(StartUp, StartsAtTheSamePlaceOnEveryRun) {
    RandomSource firstRun;
    RandomSource secondRun;
    WalkState first;
    WalkState second;
    first.startUp(firstRun);
    second.startUp(secondRun);
    EXPECT_TRUE(first == second);
    EXPECT_GE(first.x, 0);
    EXPECT_LE(first.x, 320);
    EXPECT_GE(first.y, 0);
    EXPECT_LE(first.y, 200);
}
