#include "walk/random_source.h"
#include "walk/walk_state.h"
#include "support/journal.h"
#include "support/scripted_random.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(StartUp, WritesTheDefaultsAndDrawsXBeforeY) {
    Journal journal;
    ScriptedRandom random(journal);
    random.then({{17, 321}, {42, 201}});
    WalkState state;
    state.direction = 5;
    state.pixcolor = 9;
    state.bgchoice = 4;
    state.startUp(random);

    EXPECT_EQ(state.drawobject, 1);
    EXPECT_EQ(state.pixelspacing, 1);
    EXPECT_EQ(state.colorset, 1);
    EXPECT_EQ(state.refreshmode, 3);
    EXPECT_EQ(state.direction, 0);
    EXPECT_EQ(state.xpos, 17);
    EXPECT_EQ(state.ypos, 42);
    EXPECT_FALSE(state.running);
    EXPECT_EQ(state.pixcolor, 9);
    EXPECT_EQ(state.bgchoice, 4);
    EXPECT_EQ(journal.count("reseed"), 0);
    EXPECT_TRUE(random.exhausted());
}

TEST(StartUp, ReachesBothFarEdges) {
    Journal journal;
    ScriptedRandom random(journal);
    const float largest = std::nextafter(1.0f, 0.0f);
    random.thenRaw({largest, largest});
    WalkState state;
    state.startUp(random);
    EXPECT_EQ(state.xpos, 320);
    EXPECT_EQ(state.ypos, 200);
}

TEST(StartUp, StartsAtTheSamePlaceOnEveryRun) {
    RandomSource firstRun;
    RandomSource secondRun;
    WalkState first;
    WalkState second;
    first.startUp(firstRun);
    second.startUp(secondRun);
    EXPECT_TRUE(first == second);
    EXPECT_GE(first.xpos, 0);
    EXPECT_LE(first.xpos, 320);
    EXPECT_GE(first.ypos, 0);
    EXPECT_LE(first.ypos, 200);
}
