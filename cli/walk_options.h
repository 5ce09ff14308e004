#pragma once

#include "cli/option_problem.h"
#include "cli/walk_changes.h"
#include "design/options.h"
#include "record/encoding/animation_format.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One option as given: its name without dashes, and its value, if it takes one.
struct GivenOption {
    std::string name;
    std::optional<std::string> value;
};

// What the options of a walk ask for, read alike from the command line and a page's address.
struct WalkOptions {
    // The speed in passes a second, the zoom, the design's choices in order, background 1..10.
    std::optional<int> speed;
    std::optional<int> zoom;
    std::vector<const OptionChoice*> choices;
    std::optional<int> background;
    bool run = false;
    std::optional<std::uint64_t> seed;
    // The picture after so many passes, with the changes made along them; the command line
    // names its file, a page draws it.
    bool render = false;
    std::string renderPath;
    std::int64_t passes = 0;
    WalkChanges changes;
    // The recording of so many seconds, to this file, in this format.
    std::string recordPath;
    FileFormat recordFormat = FileFormat::gif;
    double seconds = 0;
};

// Where the options come from: the command line renders to the file --render names; a page's
// address renders with passes= alone and downloads a recording by its name.
enum class OptionSource { commandLine, page };

// The file formats a render and a recording may be written in.
struct OptionFormats {
    std::span<const FileFormatName> pictures;
    std::span<const FileFormatName> animations;
};

struct WalkOptionsRead {
    WalkOptions options;
    OptionProblem problem;
};

// The names of the walk's options that a page's address may give, as the command line names them.
std::span<const std::string_view> recipeOptionNames();
// The values a setting's option takes (speed, zoom, refresh, spacing, colours, background), as
// its message lists them; none for another name.
std::vector<std::string> valueNamesOf(std::string_view option);
// The seconds a recording may take, from the shortest to the longest, as the messages say them.
std::string recordingSecondsRange();

// Reads the walk's options, each given once, with the command line's checks and messages in one
// order: the settings, then what goes with what, the seed, the render, its changes, the record.
WalkOptionsRead readWalkOptions(std::span<const GivenOption> given, OptionSource source,
                                const OptionFormats& formats);

struct RecipeOptions {
    std::vector<GivenOption> given;
    OptionProblem problem;
};

// The options of a page's address: the whole address or its query, from ? on or without it,
// each name=value or name alone, decoded as a browser decodes them; a name no recipe takes is
// refused.
RecipeOptions optionsOfRecipe(std::string_view link);
