/*
 * Turns the options of a command line or of a recipe link into the settings of a walk, or into the
 * first problem found. A link is first cut into decoded name and value pairs by optionsOfRecipe();
 * readWalkOptions() then gives such pairs to a Reader, which checks them in a fixed order and
 * fills one WalkOptions. Later steps rely on earlier ones: changes are checked against the passes
 * already read, and a recording against the speed already set. The same table of settings serves
 * the reading, the refusals and the lists of value names.
 */
#include "cli/walk_options.h"

#include "cli/option_names.h"
#include "design/backgrounds.h"
#include "design/limits.h"
#include "design/speeds.h"
#include "design/zoom.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <locale>
#include <sstream>

namespace {

// The names a link may use; optionsOfRecipe() refuses others. There is no "render" here, so a link
// asks for a render by giving "passes".
constexpr std::array<std::string_view, 13> recipeNames{
    "seed",       "speed",  "zoom",    "lines", "refresh", "spacing", "colours",
    "background", "passes", "changes", "run",   "record",  "seconds"};

// A value an option takes, and what it sets.
struct Value {
    std::string name;
    std::function<void(WalkOptions&)> apply;
};

// Pairs an option with its accepted names, so that matching a value and listing the values in a
// message cannot drift apart.
struct ValueOption {
    std::string name;
    std::vector<Value> values;
};

// Changes ASCII letters only and leaves other bytes alone, whatever the locale.
std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::vector<std::string> namesOf(const std::vector<Value>& values) {
    std::vector<std::string> names;
    for (const Value& value : values)
        names.push_back(value.name);
    return names;
}

// The settings a walk takes a value for, in the order they are read.
std::vector<ValueOption> settingOptions() {
    std::vector<ValueOption> options;
    ValueOption speed{"speed", {}};
    for (const Speed& entry : speeds)
        speed.values.push_back(
            {entry.key, [rate = entry.passesPerSecond](WalkOptions& o) { o.speed = rate; }});
    options.push_back(std::move(speed));
    ValueOption zoom{"zoom", {}};
    for (int factor = smallestZoom; factor <= largestZoom; ++factor)
        zoom.values.push_back(
            {std::to_string(factor), [factor](WalkOptions& o) { o.zoom = factor; }});
    options.push_back(std::move(zoom));
    for (const OptionGroup* group : {&refreshGroup, &spacingGroup, &colourGroup}) {
        ValueOption setting{group->key, {}};
        // Each entry stores the address of the group's own choice, not of a copy, so the pointer
        // in WalkOptions stays good after this table is gone.
        for (const OptionChoice& choice : group->choices)
            setting.values.push_back(
                {choice.key, [&choice](WalkOptions& o) { o.choices.push_back(&choice); }});
        options.push_back(std::move(setting));
    }
    ValueOption background{"background", {}};
    for (const std::string& name : backgroundNames()) {
        // The names come in alphabetical order, but the number stored is the place in
        // `backgrounds` counted from 1. The entry is therefore looked up again by its key.
        const auto entry = std::find_if(backgrounds.begin(), backgrounds.end(),
                                        [&](const Background& b) { return name == b.key; });
        const int choice = static_cast<int>(entry - backgrounds.begin()) + 1;
        background.values.push_back({name, [choice](WalkOptions& o) { o.background = choice; }});
    }
    options.push_back(std::move(background));
    return options;
}

// Seconds of the limits as --help writes them: 0.1, 600.
std::string secondsOf(std::int64_t ns) {
    std::string text = std::to_string(ns / 1'000'000'000);
    // Adding a whole second before cutting the first digit keeps the leading zeros: 50'000'000 ns
    // becomes "1050000000", then "050000000", then "05", which gives 0.05.
    std::string fraction = std::to_string(1'000'000'000 + ns % 1'000'000'000).substr(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    return fraction.empty() ? text : text + "." + fraction;
}

// An empty text is refused, since all_of alone would accept it.
bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits with a decimal point at most, as --help shows them: no exponent, sign or space.
bool decimal(std::string_view text) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    if (point == std::string_view::npos) return allDigits(whole);
    // Digits on one side of the point are enough, so ".5" and "5." pass while "." does not. A
    // second point lands in the fraction and fails there.
    if (whole.empty()) return allDigits(fraction);
    return allDigits(whole) && (fraction.empty() || allDigits(fraction));
}

// The classic locale makes the point the decimal mark whatever the program's locale is. Callers
// check the form with decimal() first, as the stream would also take signs, spaces and exponents.
double decimalValue(std::string_view text) {
    std::istringstream stream{std::string(text)};
    stream.imbue(std::locale::classic());
    double value = 0;
    stream >> value;
    return value;
}

// The format characters (Unicode's Cf) a browser drops from a download's name or replaces.
constexpr std::array<std::pair<char32_t, char32_t>, 20> formatCharacters{{
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
    {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
    {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
    {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE007F},
}};

// The code points of UTF-8 text; a byte that starts no character stands for itself.
std::vector<char32_t> codePoints(std::string_view text) {
    std::vector<char32_t> points;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The lead byte's high bits give the length. For C3 A9, C3 >> 5 is 6, so the length is 2;
        // C3 & 1F leaves 3, and 3 << 6 | 29 gives E9.
        const int length = lead < 0x80       ? 1
                           : lead >> 5 == 6  ? 2
                           : lead >> 4 == 14 ? 3
                           : lead >> 3 == 30 ? 4
                                             : 1;
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        // A character cut off by the end of the text is built from the bytes there are, without
        // reading past them.
        for (int i = 1; i < length && at + static_cast<std::size_t>(i) < text.size(); ++i)
            point = point << 6 |
                    (static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]) & 0x3F);
        points.push_back(point);
        at += static_cast<std::size_t>(length);
    }
    return points;
}

// Why a browser would save a download of this name under another, or drop it: empty when it
// keeps the name as it is.
std::string downloadProblem(std::string_view name) {
    // The name must not be empty, because its first and last characters are read. The limit counts
    // bytes, not characters.
    if (name.size() > 200) return "is too long a name for a download: 200 bytes at the most";
    if (name.front() == '.')
        return "starts with a dot, which a browser takes off a download's name";
    for (const char32_t c : codePoints(name)) {
        // Control characters are tested as code points, not bytes: a byte from 80 to 9F is an
        // ordinary part of many UTF-8 characters and must not be refused for itself.
        const bool replaced =
            c < 0x20 || (c >= 0x7F && c <= 0x9F) ||
            std::u32string_view(U"<>:\"|?*~").find(c) != std::u32string_view::npos ||
            std::any_of(formatCharacters.begin(), formatCharacters.end(),
                        [c](auto range) { return c >= range.first && c <= range.second; });
        if (replaced) return "holds a character a browser replaces in a download's name";
    }
    if (name.back() == '.' || name.back() == ' ')
        return "ends in a dot or a space, which a browser takes off a download's name";
    return "";
}

// The names of the speeds a recording takes, the capped ones, and Full's.
std::string cappedSpeedNames() {
    std::vector<std::string> names;
    for (const Speed& speed : speeds)
        if (speed.passesPerSecond != fullSpeed) names.emplace_back(speed.key);
    return joinedNames(names, " or ");
}

std::string fullSpeedName() {
    for (const Speed& speed : speeds)
        if (speed.passesPerSecond == fullSpeed) return speed.key;
    return "";
}

// Reads the options, keeping the first problem met.
class Reader {
public:
    // Keeps a view of the options and a reference to the formats, so both must outlive the reader;
    // readWalkOptions() uses it within a single call.
    Reader(std::span<const GivenOption> given, OptionSource source, const OptionFormats& formats)
        : given(given)
        , source(source)
        , formats(formats) {}

    WalkOptionsRead read();

private:
    // When an option is given twice, the first one counts.
    const GivenOption* find(std::string_view name) const {
        const auto found = std::find_if(given.begin(), given.end(),
                                        [name](const GivenOption& o) { return o.name == name; });
        return found == given.end() ? nullptr : &*found;
    }
    bool has(std::string_view name) const { return find(name) != nullptr; }
    // Gives the same empty text for an option that is absent and for one without a value, so
    // callers ask has() where the difference matters.
    std::string valueOf(std::string_view name) const {
        const GivenOption* option = find(name);
        return option && option->value ? *option->value : std::string();
    }
    bool failed() const { return !problem.empty(); }
    // Later problems are dropped, so the message names the first one met.
    void refuse(std::string text, std::string value = {}) {
        if (!failed()) problem = {std::move(text), std::move(value)};
    }

    void readSettings();
    void readSeed();
    void readRender();
    void readChanges();
    void readRecord();

    std::span<const GivenOption> given;
    OptionSource source;
    const OptionFormats& formats;
    WalkOptions options;
    OptionProblem problem;
};

// The checks of which options go together come before the values are read, so a misplaced option
// is reported ahead of a bad seed or path. readRender() has to run before readChanges(), which
// needs the number of passes. A failure returns default options with the problem, not the
// half-filled ones.
WalkOptionsRead Reader::read() {
    readSettings();
    const bool page = source == OptionSource::page;
    // On the page the presence of "passes" alone makes it a render; the command line needs
    // "render" and takes "passes" only beside it.
    options.render = page ? has("passes") : has("render");
    if (!failed() && !page && has("passes") && !has("render"))
        refuse("--passes goes with --render.");
    if (!failed() && has("seconds") && !has("record")) refuse("--seconds goes with --record.");
    if (!failed() && options.render && has("record"))
        refuse("--render and --record cannot be given together.");
    if (!failed() && has("changes") && !options.render) refuse("--changes goes with --render.");
    if (!failed()) readSeed();
    if (!failed() && options.render) readRender();
    if (!failed() && has("changes")) readChanges();
    if (!failed() && has("record")) readRecord();
    if (failed()) return {{}, problem};
    return {std::move(options), {}};
}

void Reader::readSettings() {
    if (has("lines")) options.choices.push_back(&linesChoice);
    for (const ValueOption& setting : settingOptions()) {
        if (!has(setting.name)) continue;
        const std::string value = valueOf(setting.name);
        // Only the given value is lowered, so the names in the table must be lower case to be
        // found. The message still quotes the value as it was typed.
        const auto found = std::find_if(setting.values.begin(), setting.values.end(),
                                        [&](const Value& v) { return v.name == lowered(value); });
        if (found == setting.values.end())
            return refuse("--" + setting.name + ": '%1' is not one of " +
                              joinedNames(namesOf(setting.values)) + ".",
                          value);
        found->apply(options);
    }
    options.run = has("run");
}

void Reader::readSeed() {
    if (!has("seed")) return;
    const std::string value = valueOf("seed");
    std::uint64_t seed = 0;
    // from_chars reports a number over 64 bits as a fault instead of wrapping it. allDigits()
    // rules out an empty value and signs, while leading zeros pass: "007" is 7.
    const auto [end, fault] = std::from_chars(value.data(), value.data() + value.size(), seed);
    if (!allDigits(value) || fault != std::errc{} || end != value.data() + value.size())
        return refuse("--seed: '%1' is not a whole number from 0 to " +
                          std::to_string(~std::uint64_t{0}) + ".",
                      value);
    options.seed = seed;
}

void Reader::readRender() {
    if (!has("passes"))
        return refuse("--render needs --passes: how many passes to run, 1 to " +
                      std::to_string(largestPasses) + ".");
    const std::string value = valueOf("passes");
    const bool digits = allDigits(value);
    std::int64_t passes = 0;
    const auto [end, fault] = std::from_chars(value.data(), value.data() + value.size(), passes);
    const bool read = digits && fault == std::errc{} && end == value.data() + value.size();
    // This test comes first because a number too big for 64 bits leaves passes at 0, and the next
    // test would then call it no whole number. Twenty nines are thus "too many", while "0", "-5"
    // and "" get the other message.
    if (digits && (!read || passes > largestPasses))
        return refuse("--passes: '%1' is too many: " + std::to_string(largestPasses) +
                          " at the most.",
                      value);
    if (!digits || passes <= 0)
        return refuse("--passes: '%1' is not a whole number from 1 to " +
                          std::to_string(largestPasses) + ".",
                      value);
    options.passes = passes;
    // The page has no path to check, so its render ends with the passes.
    if (source == OptionSource::page) return;
    const std::string path = valueOf("render");
    if (!formatOfPath(path, formats.pictures))
        return refuse("--render: '%1' does not end in " + extensionsOf(formats.pictures) + ".",
                      path);
    options.renderPath = path;
}

void Reader::readChanges() {
    // The passes of the render are the last point at which a change may come, so options.passes
    // must be set by now.
    WalkChanges::Read read =
        WalkChanges::read(valueOf("changes"), static_cast<std::uint64_t>(options.passes));
    if (!read.problem.empty()) return refuse(read.problem.text, read.problem.value);
    options.changes = std::move(read.changes);
}

void Reader::readRecord() {
    const std::string range = recordingSecondsRange();
    if (!has("seconds"))
        return refuse("--record needs --seconds: how long to record, " + range + ".");
    const std::string seconds = valueOf("seconds");
    // The form is tested before the value is converted, and the limits are compared in
    // nanoseconds, both ends included: 0.1 becomes 100'000'000.
    options.seconds = decimal(seconds) ? decimalValue(seconds) : 0;
    if (!decimal(seconds) || options.seconds * 1e9 < static_cast<double>(shortestRecordingNs) ||
        options.seconds * 1e9 > static_cast<double>(longestRecordingNs))
        return refuse("--seconds: '%1' is not a number from " + range + ".", seconds);
    // Uses the speed that readSettings() set, or the default of WalkOptions when none was given.
    if (options.speed == fullSpeed)
        return refuse("--record: the speed must be " + cappedSpeedNames() + ", not " +
                      fullSpeedName() + ".");
    const std::string path = valueOf("record");
    const bool page = source == OptionSource::page;
    // Only the page refuses a folder; on the command line the path may hold one.
    if (page && path.find_first_of("/\\") != std::string::npos)
        return refuse("--record: '%1' names a folder: the page saves a file by its name alone.",
                      path);
    const auto format = formatOfPath(path, formats.animations);
    if (!format)
        return refuse("--record: '%1' does not end in " + extensionsOf(formats.animations) + ".",
                      path);
    // Runs after the format check, so the name has an ending by now and is not empty. The command
    // line writes to the path itself and skips this.
    if (const std::string changed = page ? downloadProblem(path) : ""; !changed.empty())
        return refuse("--record: '%1' " + changed + ".", path);
    options.recordPath = path;
    options.recordFormat = *format;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes a part of a query as a browser does: + is a space, %XX a byte, any other % itself.
std::string decoded(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '+') {
            out += ' ';
        } else if (text[at] == '%' && at + 2 < text.size() && hexValue(text[at + 1]) >= 0 &&
                   hexValue(text[at + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[at + 1]) * 16 + hexValue(text[at + 2]));
            at += 2;
        } else {
            out += text[at];
        }
    }
    return out;
}

} // namespace

std::span<const std::string_view> recipeOptionNames() {
    return recipeNames;
}

// Gives an empty list for an option without fixed values, such as "seed", just as for an unknown
// name.
std::vector<std::string> valueNamesOf(std::string_view option) {
    for (const ValueOption& setting : settingOptions())
        if (setting.name == option) return namesOf(setting.values);
    return {};
}

WalkOptionsRead readWalkOptions(std::span<const GivenOption> given, OptionSource source,
                                const OptionFormats& formats) {
    return Reader(given, source, formats).read();
}

RecipeOptions optionsOfRecipe(std::string_view link) {
    // The fragment goes first, so a question mark inside it is not taken for the start of the
    // query. A text without a question mark is read as the query itself.
    link = link.substr(0, link.find('#'));
    if (const std::size_t mark = link.find('?'); mark != std::string_view::npos)
        link = link.substr(mark + 1);
    RecipeOptions recipe;
    for (std::size_t from = 0; from < link.size();) {
        const std::size_t end = std::min(link.find('&', from), link.size());
        const std::string_view part = link.substr(from, end - from);
        from = end + 1;
        // Doubled or trailing ampersands leave empty parts, which are no options.
        if (part.empty()) continue;
        const std::size_t equals = part.find('=');
        // "lines" alone gets no value, while "zoom=" gets an empty one. The split comes before the
        // decoding, so an encoded & or = stays inside its name or value.
        GivenOption option{decoded(part.substr(0, equals)), std::nullopt};
        if (equals != std::string_view::npos) option.value = decoded(part.substr(equals + 1));
        // Only the names are checked here; the values wait for readWalkOptions(). One unknown name
        // empties the list, so a link is not applied in part.
        if (std::find(recipeNames.begin(), recipeNames.end(), option.name) == recipeNames.end()) {
            recipe.problem = {"Unknown option '%1'.", option.name};
            recipe.given.clear();
            return recipe;
        }
        recipe.given.push_back(std::move(option));
    }
    return recipe;
}

// Built from the limits that readRecord() compares with, so the range shown follows them when they
// change.
std::string recordingSecondsRange() {
    return secondsOf(shortestRecordingNs) + " to " + secondsOf(longestRecordingNs);
}
