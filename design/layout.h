#pragma once

#include <array>

// The window's controls as the design places them at zoom 1, in pixels of a 96 dpi screen, and
// what each shows first. Labels size themselves to their text and the surface to its scale, so
// only their top-left is given (a width and height of 0).
struct ControlPlace {
    const char* name;
    int left;
    int top;
    int width;
    int height;
    int fontPixels; // 0 for the surface, which has no text
    bool bold;
    const char* text;
};

// The design's fonts: the window's 8 point and the status label's 13.5 point bold.
inline constexpr int textPixels = 11;
inline constexpr int statusPixels = 18;

// The window's client area at zoom 1.
inline constexpr int clientWidth = 335;
inline constexpr int clientHeight = 248;

inline constexpr std::array<ControlPlace, 7> controlPlaces{{
    {"Picture1", 8, 8, 0, 0, 0, false, ""},
    {"Command1", 48, 216, 89, 25, textPixels, false, "Toggle On/Off"},
    {"Label5", 258, 216, 0, 0, statusPixels, true, "Off"},
    {"Label4", 216, 232, 0, 0, textPixels, false, "Ypos"},
    {"Label3", 216, 216, 0, 0, textPixels, false, "Xpos"},
    {"Label2", 176, 232, 0, 0, textPixels, false, "Label2"},
    {"Label1", 176, 216, 0, 0, textPixels, false, "Label1"},
}};

// What the state label says while the walk runs, and while it stands.
inline constexpr const char* runningText = "On";
inline constexpr const char* standingText = "Off";
// The colour of the position labels' text, as 0xRRGGBB.
inline constexpr unsigned positionTextColour = 0x0000FF;
