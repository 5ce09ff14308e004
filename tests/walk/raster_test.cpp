#include "support/stamping_surface.h"
#include "walk/raster.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <utility>

namespace {

using Pixels = std::set<std::pair<int, int>>;

constexpr ColourValue grey = rgbColour(192, 192, 192);
constexpr ColourValue red = rgbColour(255, 0, 0);

// Every pixel that differs from the background.
Pixels marked(const Raster& raster) {
    Pixels pixels;
    for (int y = 0; y < Raster::height; ++y)
        for (int x = 0; x < Raster::width; ++x)
            if (raster.pixel(x, y) != raster.background()) pixels.insert({x, y});
    return pixels;
}

bool allPixelsAre(const Raster& raster, ColourValue colour) {
    for (int y = 0; y < Raster::height; ++y)
        for (int x = 0; x < Raster::width; ++x)
            if (raster.pixel(x, y) != colour) return false;
    return true;
}

// Whether the raster shows the same pixels as the plain surface.
bool samePixels(const Raster& raster, const StampingSurface& plain) {
    return std::equal(raster.words(), raster.words() + Raster::width * Raster::height,
                      plain.words());
}

} // namespace

TEST(Raster, StartsPlainGrey) {
    Raster raster;
    EXPECT_EQ(raster.background(), grey);
    EXPECT_TRUE(allPixelsAre(raster, grey));
}

TEST(Raster, DotCoversTwoByTwoClippedAtTheEdges) {
    struct Case {
        int x, y;
        Pixels pixels;
    };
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
        raster.dot(c.x, c.y, red);
        EXPECT_EQ(marked(raster), c.pixels) << "dot at " << c.x << "," << c.y;
    }
}

TEST(Raster, StoresPixelsAsOpaqueRgbWords) {
    Raster raster;
    raster.dot(0, 0, rgbColour(0x12, 0x34, 0x56));
    EXPECT_EQ(raster.words()[0], 0xFF123456u);
    EXPECT_EQ(raster.pixel(1, 1), rgbColour(0x12, 0x34, 0x56));
}

TEST(Raster, LineIncludesBothEndsAndIsTwoPixelsWide) {
    Raster raster;
    raster.line(10, 50, 20, 50, red);
    Pixels expected;
    for (int x = 10; x <= 21; ++x)
        expected.insert({{x, 50}, {x, 51}});
    EXPECT_EQ(marked(raster), expected);
}

TEST(Raster, DiagonalLineHasNoGaps) {
    Raster raster;
    raster.line(30, 10, 0, 0, red);
    const Pixels pixels = marked(raster);
    for (int x = 0; x <= 30; ++x) {
        bool inColumn = false;
        for (int y = 0; y <= 12; ++y)
            inColumn = inColumn || pixels.contains({x, y});
        EXPECT_TRUE(inColumn) << "column " << x;
    }
    EXPECT_TRUE(pixels.contains({0, 0}));
    EXPECT_TRUE(pixels.contains({30, 10}));
}

TEST(Raster, LineLeavingTheAreaPaintsOnlyInside) {
    Raster raster;
    raster.line(300, 190, 340, 230, red);
    const Pixels pixels = marked(raster);
    EXPECT_FALSE(pixels.empty());
    EXPECT_TRUE(pixels.contains({309, 199}));
    EXPECT_TRUE(pixels.contains({300, 190}));
    for (const auto& [x, y] : pixels) {
        EXPECT_GE(x - y, 109) << x << "," << y;
        EXPECT_LE(x - y, 111) << x << "," << y;
    }

    Raster outside;
    outside.line(-50, -10, -5, -80, red);
    EXPECT_TRUE(marked(outside).empty());
}

TEST(Raster, ANewBackgroundErasesTheMarksAndClearKeepsIt) {
    Raster raster;
    raster.dot(100, 100, red);
    raster.line(0, 0, 319, 199, red);
    const ColourValue blue = rgbColour(0, 0, 255);
    raster.setBackground(blue);
    EXPECT_TRUE(allPixelsAre(raster, blue));
    raster.dot(5, 5, red);
    raster.clear();
    EXPECT_TRUE(allPixelsAre(raster, blue));
    raster.clear();
    EXPECT_TRUE(allPixelsAre(raster, blue));
}

TEST(Raster, DirtyBoxCoversEveryChangedPixelUntilTaken) {
    Raster raster;
    const DirtyBox whole = raster.takeDirty();
    EXPECT_EQ(whole.right - whole.left, 320);
    EXPECT_EQ(whole.bottom - whole.top, 200);
    EXPECT_TRUE(raster.takeDirty().empty());

    struct Case {
        const char* what;
        void (*draw)(Raster&);
        DirtyBox box; // left, top, right, bottom; empty for none
    };
    // Each case draws on what the ones before left.
    const Case cases[] = {
        {"a dot", [](Raster& r) { r.dot(10, 20, red); }, {10, 20, 12, 22}},
        {"a dot and a line",
         [](Raster& r) { r.dot(100, 100, red), r.line(50, 5, 40, 30, red); },
         {40, 5, 102, 102}},
        {"a dot on the bottom right edge",
         [](Raster& r) { r.dot(319, 199, red); },
         {319, 199, 320, 200}},
        {"a dot past the corner", [](Raster& r) { r.dot(320, 200, red); }, {}},
        {"a dot left of and above the area", [](Raster& r) { r.dot(-1, -1, red); }, {0, 0, 1, 1}},
        {"a line leaving the area",
         [](Raster& r) { r.line(10, 190, 10, 260, red); },
         {10, 190, 12, 200}},
        {"a dot painted again in its own colour", [](Raster& r) { r.dot(10, 20, red); }, {}},
        {"a clear, which erases every mark so far", [](Raster& r) { r.clear(); }, {0, 0, 320, 200}},
        {"a clear of an empty surface", [](Raster& r) { r.clear(); }, {}},
        {"a new background", [](Raster& r) { r.setBackground(red); }, {0, 0, 320, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.draw(raster);
        const DirtyBox box = raster.takeDirty();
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

// A line covers exactly the pixels of the pen stamped at every point of Bresenham's line, found
// its own way: in every octant, of length 0, on and past every edge, ending on the column and the
// row just past the area, where the walk stands at times, and from each corner to points all over
// the area, so at slopes of every kind and length.
TEST(Raster, LinesCoverThePixelsOfThePenAtEveryPointOfBresenhamsLine) {
    struct Case {
        const char* what;
        int x1, y1, x2, y2;
    };
    const Case cases[] = {
        {"length 0", 100, 100, 100, 100},
        {"right", 10, 50, 60, 50},
        {"left", 60, 50, 10, 50},
        {"down", 30, 10, 30, 90},
        {"up", 30, 90, 30, 10},
        {"down and right, diagonal", 10, 10, 60, 60},
        {"up and left, diagonal", 60, 60, 10, 10},
        {"shallow, down and right", 10, 10, 110, 40},
        {"steep, down and right", 10, 10, 40, 110},
        {"shallow, up and right", 10, 110, 110, 80},
        {"steep, up and right", 10, 110, 40, 10},
        {"shallow, down and left", 110, 10, 10, 40},
        {"steep, down and left", 110, 10, 80, 110},
        {"shallow, up and left", 110, 110, 10, 80},
        {"steep, up and left", 110, 110, 80, 10},
        {"a step of one each way", 5, 5, 6, 6},
        {"past the left and the top", -30, -20, 40, 30},
        {"past the right and the bottom", 300, 180, 340, 230},
        {"along the top edge", 0, 0, 319, 0},
        {"along the bottom edge", 0, 199, 319, 199},
        {"along the left edge", 0, 0, 0, 199},
        {"along the right edge", 319, 0, 319, 199},
        {"to x = 320", 200, 100, 320, 150},
        {"to y = 200", 10, 20, 200, 200},
        {"to the corner past the area", 0, 0, 320, 200},
        {"wholly outside", -50, -10, -5, -80},
    };
    for (const Case& c : cases) {
        Raster raster;
        StampingSurface plain;
        raster.line(c.x1, c.y1, c.x2, c.y2, red);
        plain.line(c.x1, c.y1, c.x2, c.y2, red);
        EXPECT_TRUE(samePixels(raster, plain)) << c.what;
    }
    Raster raster;
    StampingSurface plain;
    for (const auto& [fromX, fromY] : {std::pair{0, 0}, {318, 0}, {0, 198}, {318, 198}})
        for (int toX = 0; toX <= 318; toX += 5)
            for (int toY = 0; toY <= 198; toY += 3) {
                const ColourValue colour = paletteColour((toX + toY) % 16);
                raster.line(fromX, fromY, toX, toY, colour);
                plain.line(fromX, fromY, toX, toY, colour);
                if (!samePixels(raster, plain))
                    FAIL() << "from " << fromX << "," << fromY << " to " << toX << "," << toY;
            }
    // The lines of a walk at spacing 6: from any point of the area to places up to the column
    // and the row past it, and a few from outside.
    std::mt19937 random(6);
    std::uniform_int_distribution<int> x(0, 319), y(0, 199), end(0, 53), outside(-40, 360);
    for (int line = 0; line < 3000; ++line) {
        const ColourValue colour = paletteColour(line % 16);
        const int x1 = line % 10 == 0 ? outside(random) : x(random);
        const int y1 = line % 10 == 0 ? outside(random) : y(random);
        const int x2 = std::min(end(random) * 6, 320);
        const int y2 = std::min(end(random) * 6 % 204, 200);
        raster.line(x1, y1, x2, y2, colour);
        plain.line(x1, y1, x2, y2, colour);
        if (!samePixels(raster, plain))
            FAIL() << "line " << line << " from " << x1 << "," << y1 << " to " << x2 << "," << y2;
    }
}

// A clear paints over only what was drawn since the last one, yet the raster always shows what a
// surface that fills every pixel at each clear shows: over a seeded run of dots and lines, many
// clipped at every edge, with few marks between two clears or more than the raster remembers,
// and new backgrounds between clears.
TEST(Raster, AfterAnyMarksClearsAndBackgroundsTheRasterIsWhatAWholeFillLeaves) {
    std::mt19937 random(2027);
    std::uniform_int_distribution<int> x(-3, 322), y(-3, 202), colour(0, 15), percent(0, 99);
    const int marksBetweenClears[] = {0, 1, 2, 3, 40, 700, 5000};
    Raster raster;
    StampingSurface plain;
    for (int round = 0; round < 300; ++round) {
        const int marks = marksBetweenClears[round % std::size(marksBetweenClears)];
        const int linesInAHundred = (round / 7) % 3 * 20;
        for (int mark = 0; mark < marks; ++mark) {
            const ColourValue c = paletteColour(colour(random));
            if (percent(random) < linesInAHundred) {
                const int x1 = x(random), y1 = y(random), x2 = x(random), y2 = y(random);
                raster.line(x1, y1, x2, y2, c);
                plain.line(x1, y1, x2, y2, c);
            } else {
                const int px = x(random), py = y(random);
                raster.dot(px, py, c);
                plain.dot(px, py, c);
            }
        }
        ASSERT_TRUE(samePixels(raster, plain)) << "before the clear of round " << round;
        if (round % 11 == 5) {
            const ColourValue background = paletteColour(colour(random));
            raster.setBackground(background);
            plain.setBackground(background);
        } else {
            raster.clear();
            plain.clear();
        }
        ASSERT_TRUE(samePixels(raster, plain)) << "after the clear of round " << round;
    }
}

// A new background between two clears is the colour the next clear restores, and the marks drawn
// before it are gone with it.
TEST(Raster, ABackgroundChosenBetweenTwoClearsIsWhatTheNextClearRestores) {
    Raster raster;
    raster.dot(10, 10, red);
    raster.line(0, 199, 319, 0, red);
    raster.clear();
    raster.dot(20, 20, red);
    const ColourValue blue = rgbColour(0, 0, 255);
    raster.setBackground(blue);
    raster.dot(30, 30, red);
    raster.line(319, 199, 0, 0, red);
    raster.clear();
    EXPECT_TRUE(allPixelsAre(raster, blue));
}

// Right after a clear the pixels, which Save Picture writes, are the background alone, and the
// changed box is the box of the marks it erased.
TEST(Raster, RightAfterAClearThePixelsAreTheBackgroundAndTheBoxIsWhatItErased) {
    Raster raster;
    raster.takeDirty();
    raster.dot(40, 30, red);
    raster.line(100, 150, 60, 90, red);
    ASSERT_FALSE(raster.takeDirty().empty());
    raster.clear();
    EXPECT_TRUE(allPixelsAre(raster, grey));
    const DirtyBox box = raster.takeDirty();
    EXPECT_EQ(box.left, 40);
    EXPECT_EQ(box.top, 30);
    EXPECT_EQ(box.right, 102);
    EXPECT_EQ(box.bottom, 152);
    EXPECT_TRUE(raster.takeDirty().empty());
}
