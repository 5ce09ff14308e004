/*
 * Checks the palette lookup channel by channel and the parsing of colour literals against
 * rgbColour. Both kinds of input are also tried outside their valid form: an index gives black,
 * while a literal gives no value.
 */
#include "walk/colour.h"

#include <gtest/gtest.h>

TEST(Palette, HoldsTheSixteenQBasicColours) {
    struct Case {
        int index, red, green, blue;
    };
    const Case cases[] = {
        {0, 0, 0, 0},       {1, 0, 0, 128},    {2, 0, 128, 0},    {3, 0, 128, 128},
        {4, 128, 0, 0},     {5, 128, 0, 128},  {6, 128, 128, 0},  {7, 192, 192, 192},
        {8, 128, 128, 128}, {9, 0, 0, 255},    {10, 0, 255, 0},   {11, 0, 255, 255},
        {12, 255, 0, 0},    {13, 255, 0, 255}, {14, 255, 255, 0}, {15, 255, 255, 255},
    };
    for (const auto& c : cases) {
        const ColourValue colour = paletteColour(c.index);
        EXPECT_EQ(redOf(colour), c.red) << "index " << c.index;
        EXPECT_EQ(greenOf(colour), c.green) << "index " << c.index;
        EXPECT_EQ(blueOf(colour), c.blue) << "index " << c.index;
    }
}

TEST(Palette, IndicesOutsideItGiveBlack) {
    // These are the nearest indices outside 0 to 15. Black is also entry 0, so the result alone
    // does not reveal a bad index.
    EXPECT_EQ(paletteColour(-1), 0u);
    EXPECT_EQ(paletteColour(16), 0u);
}

TEST(ColourLiteral, ReadsRedFromTheLowByte) {
    EXPECT_EQ(colourFromLiteral("&H000000FF"), rgbColour(255, 0, 0));
    EXPECT_EQ(colourFromLiteral("&H00FF0000"), rgbColour(0, 0, 255));
    // Read from the right, FF is red 255, 80 is green 128 and 00 is blue 0.
    EXPECT_EQ(colourFromLiteral("&H000080FF"), rgbColour(255, 128, 0));
    EXPECT_EQ(colourFromLiteral("&H00c0c0c0"), rgbColour(192, 192, 192));
}

TEST(ColourLiteral, RejectsAnythingElse) {
    // A literal needs an upper-case "&H" and exactly eight hex digits. The list tries seven and
    // nine digits, a G, a minus sign, and a missing or different prefix.
    for (const char* text : {"", "&H", "00C0C0C0", "&H00C0C0C", "&H00C0C0C00", "&H00C0C0CG",
                             "&h00C0C0C0", "&H-0C0C0C0", "#00C0C0C0"})
        EXPECT_FALSE(colourFromLiteral(text).has_value()) << '"' << text << '"';
}
