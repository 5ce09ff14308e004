#pragma once

#include "walk/colour.h"
#include "walk/walk_state.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// A background of the surface: its key on the command line, its caption in the menu and its
// colour as the design writes it.
struct Background {
    const char* key;
    const char* caption;
    const char* literal;
};

// Background n (bgchoice n, menu item mnuBGColorSetting<n>) is entry n - 1; the menu lists them
// by caption.
inline constexpr std::array<Background, 10> backgrounds{{
    {"grey", "Grey", "&H00C0C0C0"},
    {"black", "Black", "&H00000000"},
    {"red", "Red", "&H000000FF"},
    {"blue", "Blue", "&H00FF0000"},
    {"green", "Green", "&H00008000"},
    {"yellow", "Yellow", "&H0000FFFF"},
    {"aqua", "Aqua", "&H00FFFF00"},
    {"purple", "Purple", "&H00C000C0"},
    {"orange", "Orange", "&H000080FF"},
    {"brown", "Brown", "&H00004080"},
}};

// The colour of background 1..10.
ColourValue backgroundColour(int choice);
// Every colour the surface can show, as 0xFFRRGGBB words, the likeliest drawn first: those a walk
// in that state on the background shows (inUse of them), then the rest of the 16 palette colours,
// then the other backgrounds. The background comes first where the walk clears to it before every
// pass, or where it is one of the marks' colours, so that a picture of it alone takes the
// narrowest codes; else after the marks' colours, where only a clearing draws it again.
struct SurfaceColours {
    std::vector<std::uint32_t> words;
    std::size_t inUse;
};
SurfaceColours surfaceColours(int background, const WalkState& walk);
