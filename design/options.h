#pragma once

#include "walk/walk_state.h"

#include <array>
#include <span>

// The design's settings under Options: each group's items with the code each stores. The key
// names a group or an item on the command line and never changes; the object name is the
// design's name of the item; the caption is what the menu shows.
struct OptionChoice {
    const char* key;
    const char* objectName;
    const char* caption;
    int code;
};

// The walk's settings that the Options menu sets, one group each.
enum class Setting { mark, refresh, spacing, colours };

struct OptionGroup {
    const char* key;
    const char* objectName;
    const char* caption;
    std::span<const OptionChoice> choices;
    Setting setting;
};

constexpr int codeOf(Mark mark) {
    return static_cast<int>(mark);
}
constexpr int codeOf(Refresh refresh) {
    return static_cast<int>(refresh);
}
constexpr int codeOf(Colours colours) {
    return static_cast<int>(colours);
}

inline constexpr OptionChoice markChoices[] = {
    {"pixels", "mnuPixelS", "Pixels", codeOf(Mark::dot)},
    {"lines", "mnuLines", "Lines", codeOf(Mark::line)},
};

// What --lines chooses.
inline constexpr const OptionChoice& linesChoice = markChoices[1];

inline constexpr OptionChoice refreshChoices[] = {
    {"never", "mnuRefreshi3", "Never", codeOf(Refresh::never)},
    {"always", "mnuRefreshi2", "All the time.", codeOf(Refresh::everyStep)},
    {"on-wrap", "mnuRefreshi1", "When Main Pixel Leaves Screen.", codeOf(Refresh::onWrap)},
};

inline constexpr OptionChoice spacingChoices[] = {
    {"1", "mnuPixelspacing1", "1", 1}, {"2", "mnuPixelspacing2", "2", 2},
    {"3", "mnuPixelspacing3", "3", 3}, {"4", "mnuPixelspacing4", "4", 4},
    {"5", "mnuPixelspacing5", "5", 5}, {"6", "mnuPixelspacing6", "6", 6},
};

inline constexpr OptionChoice colourChoices[] = {
    {"qbasic", "mnuColorPic1", "First 16 Qbasic Colors at Random", codeOf(Colours::wholePalette)},
    {"bright", "mnuColorPic2", "Bright White && Bright Yellow", codeOf(Colours::whiteAndYellow)},
};

inline constexpr OptionGroup markGroup{"draw", "mnuDrawObject", "DrawObject", markChoices,
                                       Setting::mark};
inline constexpr OptionGroup refreshGroup{"refresh", "mnuRefresh", "Refresh", refreshChoices,
                                          Setting::refresh};
inline constexpr OptionGroup spacingGroup{"spacing", "mnuPixelspacing", "Pixel Spacing",
                                          spacingChoices, Setting::spacing};
inline constexpr OptionGroup colourGroup{"colours", "mnuColorsPic", "Pixel && Line Color",
                                         colourChoices, Setting::colours};

// Every group of the design's options.
inline constexpr std::array<const OptionGroup*, 4> optionGroups{&markGroup, &refreshGroup,
                                                                &spacingGroup, &colourGroup};

// The group of the setting.
constexpr const OptionGroup& groupOf(Setting setting) {
    return *optionGroups[static_cast<std::size_t>(setting)];
}

// The group whose item the choice is; null for a choice of no group of optionGroups'.
constexpr const OptionGroup* groupOf(const OptionChoice& choice) {
    for (const OptionGroup* group : optionGroups)
        for (const OptionChoice& item : group->choices)
            if (&item == &choice) return group;
    return nullptr;
}

// The item of the group that stores the code; null when none does.
constexpr const OptionChoice* choiceOf(const OptionGroup& group, int code) {
    for (const OptionChoice& item : group.choices)
        if (item.code == code) return &item;
    return nullptr;
}

// The code the walk state holds for the setting.
constexpr int codeOf(const WalkState& state, Setting setting) {
    switch (setting) {
    case Setting::mark:
        return codeOf(state.mark);
    case Setting::refresh:
        return codeOf(state.refresh);
    case Setting::spacing:
        return state.spacing;
    case Setting::colours:
        return codeOf(state.colours);
    }
    return 0;
}
