#pragma once

// A menu of the design, or one of its items outside the settings' tables: its object name and
// the caption the menu shows.
struct MenuName {
    const char* objectName;
    const char* caption;
};

// The program's menu, and in it the Options menu with its DrawSettings menu and backgrounds,
// the speeds, the zooms and Full Screen.
inline constexpr MenuName programMenu{"mnuMorvane", "Morvane"};
inline constexpr MenuName optionsMenu{"mnuoptions", "Options"};
inline constexpr MenuName drawSettingsMenu{"mnuDrawSettings", "DrawSettings"};
inline constexpr MenuName backgroundMenu{"mnuBGColorSetting", "PictureBox BG Color"};
inline constexpr MenuName speedMenu{"mnuSpeed", "Speed"};
inline constexpr MenuName zoomMenu{"mnuZoom", "Zoom"};
inline constexpr MenuName fullScreenItem{"mnuFullScreen", "Full Screen"};
// Background n's item is named the background menu's name followed by n; zoom n's item the zoom
// menu's name followed by n, its caption n and a multiplication sign.
