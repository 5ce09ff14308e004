/*
 * Turns the query of the page's address into JSON the page can act on. The text passes through two
 * readers, optionsOfRecipe and then readWalkOptions, and a problem from either becomes the answer
 * in place of a recipe. Settings the recipe leaves out are mostly written as null.
 */
#include "cli/walk_options.h"
#include "record/recorder/file_formats.h"

#include <cstdio>
#include <emscripten/emscripten.h>
#include <string>

namespace {

// A JSON string of UTF-8 text.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed
            // and be taken for control characters.
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Null keeps an unset value apart from a 0 that was given, such as speed 0 for Full.
template <typename Number> std::string numberOr(const std::optional<Number>& value) {
    return value ? std::to_string(*value) : "null";
}

std::string recordOf(const WalkOptions& options) {
    if (options.recordPath.empty()) return "null";
    char seconds[32];
    // Seventeen significant digits bring back exactly the same double when read.
    std::snprintf(seconds, sizeof seconds, "%.17g", options.seconds);
    return "{\"name\":" + quoted(options.recordPath) +
           ",\"format\":" + quoted(entryOf(options.recordFormat, animationFormats)->extension) +
           ",\"seconds\":" + seconds + "}";
}

std::string recipeOf(const WalkOptions& options) {
    std::string choices = "[";
    for (const OptionChoice* choice : options.choices) {
        if (choices.size() > 1) choices += ',';
        // Each choice is a pair of setting and code, as walkChoose takes them: code 3 of setting 2
        // gives [2,3].
        choices += "[" + std::to_string(static_cast<int>(groupOf(*choice)->setting)) + "," +
                   std::to_string(choice->code) + "]";
    }
    choices += "]";
    // The seed goes out as a string because a JavaScript number holds whole numbers exactly only
    // up to 2^53, and a 64-bit seed can be larger.
    return "{\"speed\":" + numberOr(options.speed) + ",\"zoom\":" + numberOr(options.zoom) +
           ",\"background\":" + numberOr(options.background) + ",\"choices\":" + choices +
           ",\"run\":" + (options.run ? "true" : "false") +
           ",\"seed\":" + (options.seed ? quoted(std::to_string(*options.seed)) : "null") +
           ",\"passes\":" + (options.render ? std::to_string(options.passes) : "null") +
           ",\"changes\":" + (options.changes.empty() ? "null" : quoted(options.changes.text())) +
           ",\"record\":" + recordOf(options) + "}";
}

} // namespace

extern "C" {

// Reads the recipe of the page's address with the command line's reader: {"recipe": ...} with
// what it sets, or {"error": ...} with the command line's message.
EMSCRIPTEN_KEEPALIVE const char* recipeRead(const char* query) {
    // The returned pointer leads into this string, so the page must read an answer before it calls
    // again.
    static std::string answer;
    const RecipeOptions given = optionsOfRecipe(query);
    if (!given.problem.empty())
        return (answer = "{\"error\":" + quoted(given.problem.said()) + "}").c_str();
    const WalkOptionsRead read =
        readWalkOptions(given.given, OptionSource::page, {pictureFormats, animationFormats});
    answer = read.problem.empty() ? "{\"recipe\":" + recipeOf(read.options) + "}"
                                  : "{\"error\":" + quoted(read.problem.said()) + "}";
    return answer.c_str();
}

} // extern "C"
