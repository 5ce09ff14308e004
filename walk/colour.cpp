/*
 * Looks colours up by palette index or reads them from text, answering bad input with a fallback
 * value or an empty result instead of an exception.
 */
#include "walk/colour.h"

#include <array>
#include <charconv>

namespace {

// Indices 1..6 mix blue (1), green (2) and red (4) at half intensity; 9..15 the same at full.
constexpr std::array<ColourValue, 16> palette{
    rgbColour(0, 0, 0),       rgbColour(0, 0, 128),     rgbColour(0, 128, 0),
    rgbColour(0, 128, 128),   rgbColour(128, 0, 0),     rgbColour(128, 0, 128),
    rgbColour(128, 128, 0),   rgbColour(192, 192, 192), rgbColour(128, 128, 128),
    rgbColour(0, 0, 255),     rgbColour(0, 255, 0),     rgbColour(0, 255, 255),
    rgbColour(255, 0, 0),     rgbColour(255, 0, 255),   rgbColour(255, 255, 0),
    rgbColour(255, 255, 255),
};

} // namespace

ColourValue paletteColour(int index) {
    // Tested while still signed: cast first, -1 would become a huge index.
    if (index < 0 || index >= static_cast<int>(palette.size())) return palette[0];
    return palette[static_cast<std::size_t>(index)];
}

std::optional<ColourValue> colourFromLiteral(std::string_view literal) {
    constexpr std::string_view prefix = "&H";
    constexpr std::size_t digits = 8;
    if (!literal.starts_with(prefix) || literal.size() != prefix.size() + digits)
        return std::nullopt;
    const char* first = literal.data() + prefix.size();
    const char* last = literal.data() + literal.size();
    ColourValue value = 0;
    const auto [end, error] = std::from_chars(first, last, value, 16);
    // from_chars stops without an error at the first character that is no hex digit, so
    // "&H0000FFZZ" is caught only by end falling short of last.
    if (error != std::errc{} || end != last) return std::nullopt;
    return value;
}
