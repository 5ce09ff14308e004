/*
 * Looks up background colours and builds the surface's colour list, where the order of the add
 * calls sets each colour's position and a repeat keeps its first place.
 */
#include "design/backgrounds.h"

#include <algorithm>

// Choice 1 reads entry 0; a choice of 0 or 11 makes at() throw std::out_of_range.
ColourValue backgroundColour(int choice) {
    return colourFromLiteral(backgrounds.at(static_cast<std::size_t>(choice - 1)).literal)
        .value_or(0);
}

SurfaceColours surfaceColours(int background, const WalkState& walk) {
    SurfaceColours colours;
    const auto add = [&](ColourValue colour) {
        auto& words = colours.words;
        if (std::find(words.begin(), words.end(), wordOf(colour)) == words.end())
            words.push_back(wordOf(colour));
    };
    const auto markColours = markColourIndices(walk.colours);
    const bool amongMarks = std::any_of(markColours.begin(), markColours.end(), [&](int index) {
        return wordOf(paletteColour(index)) == wordOf(backgroundColour(background));
    });
    if (walk.refresh == Refresh::everyStep || amongMarks) add(backgroundColour(background));
    for (const int index : markColours)
        add(paletteColour(index));
    add(backgroundColour(background));
    // Counted before the remaining colours go in, so it covers just those the walk itself can
    // show.
    colours.inUse = colours.words.size();
    for (int index = 0; index < 16; ++index)
        add(paletteColour(index));
    for (int choice = 1; choice <= static_cast<int>(backgrounds.size()); ++choice)
        add(backgroundColour(choice));
    return colours;
}
