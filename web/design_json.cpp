/*
 * Writes the design's constant tables out as one JSON object for the page. designTables hands out
 * the text; designJson builds it front to back in a single string, splicing in fragments the small
 * helpers return finished. The codes, choices and rates in it are the numbers walkChoose,
 * walkSetBackground and walkSetSpeed take back.
 */
#include "design/backgrounds.h"
#include "design/frame_rate.h"
#include "design/layout.h"
#include "design/limits.h"
#include "design/menus.h"
#include "design/options.h"
#include "design/speeds.h"
#include "design/zoom.h"
#include "walk/raster.h"

#include <emscripten/emscripten.h>
#include <string>

namespace {

// A JSON string of the text, which holds no character that needs escaping but these.
std::string quoted(const char* text) {
    std::string out = "\"";
    for (const char* c = text; *c; ++c) {
        // The backslash goes in ahead of the character it escapes, so a"b becomes "a\"b".
        if (*c == '"' || *c == '\\') out += '\\';
        out += *c;
    }
    return out + "\"";
}

std::string menuOf(const MenuName& menu) {
    return "{\"name\":" + quoted(menu.objectName) + ",\"caption\":" + quoted(menu.caption) + "}";
}

std::string choicesOf(const OptionGroup& group) {
    std::string out = "[";
    for (const OptionChoice& choice : group.choices) {
        // The opening bracket alone has length 1, so a greater length means a choice already
        // stands before this one.
        if (out.size() > 1) out += ',';
        out += "{\"key\":" + quoted(choice.key) + ",\"name\":" + quoted(choice.objectName) +
               ",\"caption\":" + quoted(choice.caption) +
               ",\"code\":" + std::to_string(choice.code) + "}";
    }
    return out + "]";
}

// The design's tables as the page reads them: the settings' groups, the backgrounds, the speeds,
// the zooms and the window's layout.
std::string designJson() {
    std::string out = "{\"surface\":{\"width\":" + std::to_string(Raster::width) +
                      ",\"height\":" + std::to_string(Raster::height) + "},\"groups\":[";
    for (const OptionGroup* group : optionGroups) {
        // Only before the first group is the last character still the bracket, as a written group
        // ends in a brace. The length would not tell here, since the surface already stands in
        // out.
        if (out.back() != '[') out += ',';
        out += "{\"key\":" + quoted(group->key) + ",\"name\":" + quoted(group->objectName) +
               ",\"caption\":" + quoted(group->caption) +
               ",\"setting\":" + std::to_string(static_cast<int>(group->setting)) +
               ",\"choices\":" + choicesOf(*group) + "}";
    }
    out += "],\"backgrounds\":[";
    for (std::size_t i = 0; i < backgrounds.size(); ++i) {
        if (i) out += ',';
        // Backgrounds count from 1: index 0 is choice 1, the number backgroundColour and
        // walkSetBackground go by.
        const int choice = static_cast<int>(i) + 1;
        // The mask keeps the low 24 bits of the colour's word and drops its top byte, so
        // 0xFF000010 is written as 16.
        out += "{\"key\":" + quoted(backgrounds[i].key) +
               ",\"caption\":" + quoted(backgrounds[i].caption) +
               ",\"choice\":" + std::to_string(choice) +
               ",\"rgb\":" + std::to_string(wordOf(backgroundColour(choice)) & 0xFFFFFF) + "}";
    }
    out += "],\"speeds\":[";
    for (std::size_t i = 0; i < speeds.size(); ++i) {
        if (i) out += ',';
        out += "{\"key\":" + quoted(speeds[i].key) + ",\"name\":" + quoted(speeds[i].objectName) +
               ",\"caption\":" + quoted(speeds[i].caption) +
               ",\"rate\":" + std::to_string(speeds[i].passesPerSecond) + "}";
    }
    out += "],\"zooms\":{\"smallest\":" + std::to_string(smallestZoom) +
           ",\"largest\":" + std::to_string(largestZoom) +
           "},\"client\":{\"width\":" + std::to_string(clientWidth) +
           ",\"height\":" + std::to_string(clientHeight) + "},\"controls\":[";
    for (std::size_t i = 0; i < controlPlaces.size(); ++i) {
        const ControlPlace& control = controlPlaces[i];
        if (i) out += ',';
        // The choice of true or false needs its parentheses, because + binds tighter than the
        // conditional operator.
        out += "{\"name\":" + quoted(control.name) + ",\"left\":" + std::to_string(control.left) +
               ",\"top\":" + std::to_string(control.top) +
               ",\"width\":" + std::to_string(control.width) +
               ",\"height\":" + std::to_string(control.height) +
               ",\"fontPixels\":" + std::to_string(control.fontPixels) +
               ",\"bold\":" + (control.bold ? "true" : "false") +
               ",\"text\":" + quoted(control.text) + "}";
    }
    // The bracket closes the controls. The two closing braces at the end finish the menus and then
    // the whole object, so a further top-level entry belongs before the last brace.
    out += "],\"runningText\":" + quoted(runningText) +
           ",\"standingText\":" + quoted(standingText) +
           ",\"positionColour\":" + std::to_string(positionTextColour) +
           ",\"largestPasses\":" + std::to_string(largestPasses) +
           ",\"frameIntervalNs\":" + std::to_string(sixtyAFrameNs) +
           ",\"menus\":{\"program\":" + menuOf(programMenu) +
           ",\"options\":" + menuOf(optionsMenu) + ",\"drawSettings\":" + menuOf(drawSettingsMenu) +
           ",\"background\":" + menuOf(backgroundMenu) + ",\"speed\":" + menuOf(speedMenu) +
           ",\"zoom\":" + menuOf(zoomMenu) + ",\"fullScreen\":" + menuOf(fullScreenItem) + "}}";
    return out;
}

} // namespace

extern "C" {

// The design's tables as JSON, for the page to build its controls and menus from.
EMSCRIPTEN_KEEPALIVE const char* designTables() {
    // Built on the first call and kept from then on, so later calls return the same pointer, which
    // the page must not free.
    static const std::string json = designJson();
    return json.c_str();
}

} // extern "C"
