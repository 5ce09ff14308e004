#pragma once

#include <array>
#include <cstddef>
#include <span>

class UniformRandom;

// What a mark is. The values are the design's codes, as stored and given.
enum class Mark { dot = 1, line = 2 };
// When the surface is cleared.
enum class Refresh { onWrap = 1, everyStep = 2, never = 3 };
// Which colours the marks take: the whole 16-colour palette, or bright white, bright yellow and
// black.
enum class Colours { wholePalette = 1, whiteAndYellow = 2 };

// The palette indices each colour set's marks take, one at random for each mark.
inline constexpr std::array<int, 16> wholePaletteIndices{0, 1, 2,  3,  4,  5,  6,  7,
                                                         8, 9, 10, 11, 12, 13, 14, 15};
inline constexpr std::array<int, 3> whiteAndYellowIndices{0, 14, 15};
static_assert(
    [] {
        for (std::size_t i = 0; i < wholePaletteIndices.size(); ++i)
            if (wholePaletteIndices[i] != static_cast<int>(i)) return false;
        return true;
    }(),
    "the whole palette's indices are its own order");
constexpr std::span<const int> markColourIndices(Colours colours) {
    if (colours == Colours::whiteAndYellow) return whiteAndYellowIndices;
    return wholePaletteIndices;
}

// The walk as it stands between two steps: where the main pixel is, where it heads, the colour
// of its next mark, and the settings the step follows.
struct WalkState {
    static constexpr int width = 320;  // x runs 0..width, both ends included
    static constexpr int height = 200; // y runs 0..height, both ends included
    static constexpr int largestSpacing = 6;

    int x = 0;
    int y = 0;
    int heading = 0;     // 0..8; 0 asks for a new one
    int colourIndex = 0; // palette index 0..15 of the next mark
    Mark mark = Mark::dot;
    int spacing = 1; // pixels per axis of one move, 1..largestSpacing
    Refresh refresh = Refresh::never;
    Colours colours = Colours::wholePalette;

    // The start-up values: default settings, heading 0 and a start position drawn from random.
    void startUp(UniformRandom& random);

    bool operator==(const WalkState&) const = default;
};
