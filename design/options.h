#pragma once

#include "walk/walk_state.h"

#include <array>
#include <span>

// The design's settings under Options: each group's items with the code each stores in the walk
// state. The key names a group or an item on the command line and never changes; the object
// name is the design's name of the item; the caption is what the menu shows. An item's handler
// in the design (mnuLines_Click for mnuLines, and so on) stores its code in its group's field.
struct OptionChoice {
    const char* key;
    const char* objectName;
    const char* caption;
    int code;
};

struct OptionGroup {
    const char* key;
    const char* objectName;
    const char* caption;
    std::span<const OptionChoice> choices;
    int WalkState::*field;
};

inline constexpr OptionChoice drawObjects[] = {
    {"pixels", "mnuPixelS", "Pixels", WalkState::drawDots},
    {"lines", "mnuLines", "Lines", WalkState::drawLines},
};

// What --lines chooses.
inline constexpr const OptionChoice& linesChoice = drawObjects[1];

inline constexpr OptionChoice refreshModes[] = {
    {"never", "mnuRefreshi3", "Never", WalkState::refreshNever},
    {"always", "mnuRefreshi2", "All the time.", WalkState::refreshEveryStep},
    {"on-wrap", "mnuRefreshi1", "When Main Pixel Leaves Screen.", WalkState::refreshOnWrap},
};

inline constexpr OptionChoice pixelSpacings[] = {
    {"1", "mnuPixelspacing1", "1", 1}, {"2", "mnuPixelspacing2", "2", 2},
    {"3", "mnuPixelspacing3", "3", 3}, {"4", "mnuPixelspacing4", "4", 4},
    {"5", "mnuPixelspacing5", "5", 5}, {"6", "mnuPixelspacing6", "6", 6},
};

inline constexpr OptionChoice colourSets[] = {
    {"qbasic", "mnuColorPic1", "First 16 Qbasic Colors at Random", WalkState::colourWholePalette},
    {"bright", "mnuColorPic2", "Bright White && Bright Yellow", WalkState::colourWhiteYellow},
};

inline constexpr OptionGroup drawObjectGroup{"draw", "mnuDrawObject", "DrawObject", drawObjects,
                                             &WalkState::drawobject};
inline constexpr OptionGroup refreshGroup{"refresh", "mnuRefresh", "Refresh", refreshModes,
                                          &WalkState::refreshmode};
inline constexpr OptionGroup spacingGroup{"spacing", "mnuPixelspacing", "Pixel Spacing",
                                          pixelSpacings, &WalkState::pixelspacing};
inline constexpr OptionGroup colourGroup{"colours", "mnuColorsPic", "Pixel && Line Color",
                                         colourSets, &WalkState::colorset};

// Every group of the design's options.
inline constexpr std::array<const OptionGroup*, 4> optionGroups{&drawObjectGroup, &refreshGroup,
                                                                &spacingGroup, &colourGroup};

// The group whose item the choice is; null for a choice of no group of optionGroups'.
constexpr const OptionGroup* groupOf(const OptionChoice& choice) {
    for (const OptionGroup* group : optionGroups)
        for (const OptionChoice& item : group->choices)
            if (&item == &choice) return group;
    return nullptr;
}
