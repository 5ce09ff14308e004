#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A colour value packed as 0x00BBGGRR: red in the low byte.
using ColourValue = std::uint32_t;

// Packs red, green and blue (each 0..255) into a colour value.
constexpr ColourValue rgbColour(int red, int green, int blue) {
    return static_cast<ColourValue>(red) | static_cast<ColourValue>(green) << 8 |
           static_cast<ColourValue>(blue) << 16;
}

constexpr int redOf(ColourValue c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int greenOf(ColourValue c) {
    return static_cast<int>(c >> 8 & 0xFF);
}
constexpr int blueOf(ColourValue c) {
    return static_cast<int>(c >> 16 & 0xFF);
}

// The 0xFFRRGGBB word of a colour value, as a 32-bit RGB picture holds it.
constexpr std::uint32_t wordOf(ColourValue c) {
    return 0xFF000000u | (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
}

// The colour of palette index 0..15 in the 16-colour QBasic palette; black for any other index.
ColourValue paletteColour(int index);

// Reads a literal "&H" followed by eight hexadecimal digits; nothing for any other text.
std::optional<ColourValue> colourFromLiteral(std::string_view literal);
