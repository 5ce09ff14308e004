/*
 * Turns the design's tables of choices and backgrounds into lists of names and joins such lists
 * into the text that messages show.
 */
#include "cli/option_names.h"

#include "design/backgrounds.h"

#include <algorithm>

std::vector<std::string> choiceNames(const OptionGroup& group) {
    std::vector<std::string> names;
    for (const OptionChoice& choice : group.choices)
        names.emplace_back(choice.key);
    return names;
}

std::vector<std::string> backgroundNames() {
    std::vector<std::string> names;
    for (const Background& background : backgrounds)
        names.emplace_back(background.key);
    std::sort(names.begin(), names.end());
    return names;
}

// With " or " as `last`, three names give "a, b or c"; one name stands alone and an empty list
// gives "".
std::string joinedNames(const std::vector<std::string>& names, std::string_view last) {
    std::string out;
    for (std::size_t at = 0; at < names.size(); ++at)
        out.append(at == 0 ? "" : at + 1 == names.size() ? last : ", ").append(names[at]);
    return out;
}
