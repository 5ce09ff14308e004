/*
 * Reads a recipe's list of changes from text, keeps it in order and writes it back in the same
 * form. Reading splits the text at commas, looks each setting and value up in the design's tables,
 * and passes each accepted change to add(), which text() later turns back into names. A null group
 * stands for the background throughout, so each lookup treats it apart from the option groups.
 */
#include "cli/walk_changes.h"

#include "cli/option_names.h"
#include "design/backgrounds.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

// Both the reading and the writing use this one key, so a background change written by text() is
// found again by changeOf().
constexpr std::string_view backgroundKey = "background";

std::string_view keyOf(const WalkChange& change) {
    return change.group ? change.group->key : backgroundKey;
}

// A background's code counts from 1, so code 1 is backgrounds[0]; a code of 0 or beyond the table
// must not get here. A group's code that matches no choice gives an empty name.
std::string_view valueOf(const WalkChange& change) {
    if (!change.group) return backgrounds[static_cast<std::size_t>(change.code - 1)].key;
    for (const OptionChoice& choice : change.group->choices)
        if (choice.code == change.code) return choice.key;
    return {};
}

// The names a setting takes, as its message lists them; the backgrounds' for none.
std::string namesOf(const OptionGroup* group) {
    return joinedNames(group ? choiceNames(*group) : backgroundNames());
}

std::string settingNames() {
    std::vector<std::string> keys;
    for (const OptionGroup* group : optionGroups)
        keys.emplace_back(group->key);
    keys.emplace_back(backgroundKey);
    return joinedNames(keys);
}

// The change the text names with its value, or none.
std::optional<WalkChange> changeOf(std::uint64_t pass, std::string_view key,
                                   std::string_view value) {
    // An unknown key and an unknown value both end in no change; read() tells them apart
    // afterwards. Names must match exactly, capitals included.
    if (key == backgroundKey) {
        for (std::size_t at = 0; at < backgrounds.size(); ++at)
            if (value == backgrounds[at].key)
                return WalkChange{pass, nullptr, static_cast<int>(at) + 1};
        return std::nullopt;
    }
    for (const OptionGroup* group : optionGroups) {
        if (key != group->key) continue;
        for (const OptionChoice& choice : group->choices)
            if (value == choice.key) return WalkChange{pass, group, choice.code};
    }
    return std::nullopt;
}

const OptionGroup* groupNamed(std::string_view key) {
    for (const OptionGroup* group : optionGroups)
        if (key == group->key) return group;
    return nullptr;
}

} // namespace

WalkChanges::Read WalkChanges::read(std::string_view text, std::uint64_t lastPass) {
    Read result;
    // Empties the list before returning, so a caller gets either the whole list or a problem, not
    // the changes that came before the fault.
    const auto refuse = [&result](std::string message, std::string_view value) {
        result.changes.clear();
        result.problem = {"--changes: " + std::move(message), std::string(value)};
        return std::move(result);
    };
    std::uint64_t previous = 0;
    // An empty text skips the loop and gives no changes and no problem. The <= lets a comma at the
    // very end yield one more, empty item.
    for (std::size_t from = 0; !text.empty() && from <= text.size();) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        const std::string_view item = text.substr(from, comma - from);
        from = comma + 1;
        const std::size_t colon = item.find(':');
        const std::size_t equals = item.find('=');
        std::uint64_t pass = 0;
        const auto [end, fault] = std::from_chars(item.data(), item.data() + colon, pass);
        if (colon == std::string_view::npos || equals == std::string_view::npos || equals < colon ||
            colon == 0 || fault != std::errc{} || end != item.data() + colon)
            return refuse("'%1' is not a change: the passes before it, a colon, then a setting and "
                          "its value, as in 1000:draw=lines.",
                          item);
        // For "1000:draw=lines" the colon is at 4 and the equals sign at 9, so the key is the 4
        // characters from 5, "draw", and the value starts at 10.
        const std::string_view key = item.substr(colon + 1, equals - colon - 1);
        const std::string_view value = item.substr(equals + 1);
        const auto change = changeOf(pass, key, value);
        // The background is in no group, so it needs its own test here; otherwise a wrong
        // background value would be reported as an unknown setting.
        if (!change && key != backgroundKey && !groupNamed(key))
            return refuse("'%1' is not one of " + settingNames() + ".", key);
        if (!change)
            return refuse(
                std::string(key) + ": '%1' is not one of " + namesOf(groupNamed(key)) + ".", value);
        // Equal passes are allowed, as two settings may change at once. The order must not go
        // back, because replay() walks the list once from front to back.
        if (pass < previous)
            return refuse("'%1' comes before the change before it, after " +
                              std::to_string(previous) + " passes.",
                          item);
        // A change at exactly lastPass is kept: replay() makes it after the last pass has run.
        if (pass > lastPass)
            return refuse("'%1' comes after the walk's " + std::to_string(lastPass) + " passes.",
                          item);
        previous = pass;
        result.changes.add(*change);
    }
    return result;
}

void WalkChanges::add(const WalkChange& change) {
    // The browser's C++ library has no std::ranges algorithms.
    const auto same = std::find_if(made.begin(), made.end(), [&](const WalkChange& earlier) {
        return earlier.pass == change.pass && earlier.group == change.group;
    });
    // The replacement goes to the end instead of the old place, which keeps the list in the order
    // the changes were made. Background changes all have a null group, so they replace one another
    // too.
    if (same != made.end()) made.erase(same);
    made.push_back(change);
}

std::string WalkChanges::text() const {
    std::string written;
    for (const WalkChange& change : made)
        written.append(written.empty() ? "" : ",")
            .append(std::to_string(change.pass))
            .append(":")
            .append(keyOf(change))
            .append("=")
            .append(valueOf(change));
    return written;
}
