/*
 * Draws on a raster through its public calls and compares the pixels that differ from the
 * background with sets or bounds worked out from the pen. The expected values rest on an area of
 * 320 by 200 pixels and a pen covering a point and its neighbours to the right and below. The dot
 * cases each get a new raster, while the dirty box cases share one, so there the order of the
 * cases matters.
 */
#include "raster.h"

#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace {

using Pixels = std::set<std::pair<int, int>>;

constexpr ColourValue grey = rgbColour(192, 192, 192);
constexpr ColourValue red = rgbColour(255, 0, 0);

// Every pixel that differs from the background.
Pixels marked(const Raster& raster) {
    Pixels pixels;
    // A mark in the background's own colour would not show up here, which is why the tests draw
    // red on grey.
    for (int y = 0; y < Raster::height; ++y)
        for (int x = 0; x < Raster::width; ++x)
            if (raster.pixel(x, y) != raster.BackColor()) pixels.insert({x, y});
    return pixels;
}

bool allPixelsAre(const Raster& raster, ColourValue colour) {
    for (int y = 0; y < Raster::height; ++y)
        for (int x = 0; x < Raster::width; ++x)
            if (raster.pixel(x, y) != colour) return false;
    return true;
}

} // namespace

TEST(Raster, StartsPlainGrey) {
    Raster raster;
    EXPECT_EQ(raster.BackColor(), grey);
    EXPECT_TRUE(allPixelsAre(raster, grey));
}

TEST(Raster, DotCoversTwoByTwoClippedAtTheEdges) {
    struct Case {
        int x, y;
        Pixels pixels;
    };
    // The point is the pen's top left pixel. At (319, 199) the other three fall outside, at (-1,
    // -1) only the lower right one falls inside, and at (320, 0) the pen starts past the right
    // edge.
    const Case cases[] = {
        {10, 20, {{10, 20}, {11, 20}, {10, 21}, {11, 21}}},
        {0, 0, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {319, 199, {{319, 199}}},
        {319, 100, {{319, 100}, {319, 101}}},
        {-1, -1, {{0, 0}}},
        {320, 200, {}},
        {320, 0, {}},
        {5000, -5000, {}},
    };
    for (const auto& c : cases) {
        Raster raster;
        raster.PSet(c.x, c.y, red);
        EXPECT_EQ(marked(raster), c.pixels) << "dot at " << c.x << "," << c.y;
    }
}

TEST(Raster, StoresPixelsAsOpaqueRgbWords) {
    Raster raster;
    raster.PSet(0, 0, rgbColour(0x12, 0x34, 0x56));
    // The word has red above green above blue, with the top byte full. Pixel (1, 1) is the far
    // corner of the same dot, read back as a ColourValue.
    EXPECT_EQ(raster.words()[0], 0xFF123456u);
    EXPECT_EQ(raster.pixel(1, 1), rgbColour(0x12, 0x34, 0x56));
}

TEST(Raster, LineIncludesBothEndsAndIsTwoPixelsWide) {
    Raster raster;
    raster.Line(10, 50, 20, 50, red);
    Pixels expected;
    // The end point is x = 20, and the pen's second column carries the line on to 21; its second
    // row is 51.
    for (int x = 10; x <= 21; ++x)
        expected.insert({{x, 50}, {x, 51}});
    EXPECT_EQ(marked(raster), expected);
}

TEST(Raster, DiagonalLineHasNoGaps) {
    Raster raster;
    // Drawn from right to left and upwards, so stepping in negative directions is covered too.
    raster.Line(30, 10, 0, 0, red);
    const Pixels pixels = marked(raster);
    for (int x = 0; x <= 30; ++x) {
        bool inColumn = false;
        // The line spans rows 0 to 10 and the pen reaches 11, so these rows hold all of it.
        for (int y = 0; y <= 12; ++y)
            inColumn = inColumn || pixels.contains({x, y});
        EXPECT_TRUE(inColumn) << "column " << x;
    }
    EXPECT_TRUE(pixels.contains({0, 0}));
    EXPECT_TRUE(pixels.contains({30, 10}));
}

TEST(Raster, LineLeavingTheAreaPaintsOnlyInside) {
    Raster raster;
    // Along this line x - y stays 110, and the pen shifts it by at most one either way, giving 109
    // to 111. The last point inside is (309, 199), since y = 200 is already out.
    raster.Line(300, 190, 340, 230, red);
    const Pixels pixels = marked(raster);
    // Without these checks a raster that painted nothing would pass the loop below.
    EXPECT_FALSE(pixels.empty());
    EXPECT_TRUE(pixels.contains({309, 199}));
    EXPECT_TRUE(pixels.contains({300, 190}));
    for (const auto& [x, y] : pixels) {
        EXPECT_GE(x - y, 109) << x << "," << y;
        EXPECT_LE(x - y, 111) << x << "," << y;
    }

    Raster outside;
    // Both ends lie left of and above the area, so no part of the line can enter it.
    outside.Line(-50, -10, -5, -80, red);
    EXPECT_TRUE(marked(outside).empty());
}

TEST(Raster, BackColorErasesMarksAndClsKeepsIt) {
    Raster raster;
    raster.PSet(100, 100, red);
    raster.Line(0, 0, 319, 199, red);
    const ColourValue blue = rgbColour(0, 0, 255);
    // Changing the background wipes the dot and the line as well, not just the unmarked pixels.
    raster.setBackColor(blue);
    EXPECT_TRUE(allPixelsAre(raster, blue));
    raster.PSet(5, 5, red);
    raster.Cls();
    EXPECT_TRUE(allPixelsAre(raster, blue));
    // Clearing again with nothing marked must leave the colour alone.
    raster.Cls();
    EXPECT_TRUE(allPixelsAre(raster, blue));
}

TEST(Raster, DirtyBoxCoversEveryChangedPixelUntilTaken) {
    Raster raster;
    // A new raster reports its whole area as changed, so a first copy of the picture is complete.
    // Taking the box empties it.
    const DirtyBox whole = raster.takeDirty();
    EXPECT_EQ(whole.right - whole.left, 320);
    EXPECT_EQ(whole.bottom - whole.top, 200);
    EXPECT_TRUE(raster.takeDirty().empty());

    // Right and bottom are exclusive: a dot at (10, 20) gives 10, 20, 12, 22. Marks drawn between
    // two takes share one box, so the dot at (100, 100) and the line from (50, 5) to (40, 30) join
    // into 40, 5, 102, 102. Repainting a pixel in its own colour, or clearing a surface without
    // marks, changes nothing and gives an empty box.
    struct Case {
        const char* what;
        void (*draw)(Raster&);
        DirtyBox box; // left, top, right, bottom; empty for none
    };
    // Each case draws on what the ones before left.
    const Case cases[] = {
        {"a dot", [](Raster& r) { r.PSet(10, 20, red); }, {10, 20, 12, 22}},
        {"a dot and a line",
         [](Raster& r) { r.PSet(100, 100, red), r.Line(50, 5, 40, 30, red); },
         {40, 5, 102, 102}},
        {"a dot on the bottom right edge",
         [](Raster& r) { r.PSet(319, 199, red); },
         {319, 199, 320, 200}},
        {"a dot past the corner", [](Raster& r) { r.PSet(320, 200, red); }, {}},
        {"a dot left of and above the area", [](Raster& r) { r.PSet(-1, -1, red); }, {0, 0, 1, 1}},
        {"a line leaving the area",
         [](Raster& r) { r.Line(10, 190, 10, 260, red); },
         {10, 190, 12, 200}},
        {"a dot painted again in its own colour", [](Raster& r) { r.PSet(10, 20, red); }, {}},
        {"a clear, which erases every mark so far", [](Raster& r) { r.Cls(); }, {0, 0, 320, 200}},
        {"a clear of an empty surface", [](Raster& r) { r.Cls(); }, {}},
        {"a new background", [](Raster& r) { r.setBackColor(red); }, {0, 0, 320, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.draw(raster);
        // Taking the box here also resets it, so the next case reports just its own changes.
        const DirtyBox box = raster.takeDirty();
        // Of an empty box only its emptiness is checked, as its edges carry no meaning.
        if (c.box.empty()) {
            EXPECT_TRUE(box.empty());
            continue;
        }
        EXPECT_EQ(box.left, c.box.left);
        EXPECT_EQ(box.top, c.box.top);
        EXPECT_EQ(box.right, c.box.right);
        EXPECT_EQ(box.bottom, c.box.bottom);
        EXPECT_TRUE(raster.takeDirty().empty());
    }
}
