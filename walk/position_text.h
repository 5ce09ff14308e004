#pragma once

#include <array>

// The text of the two position labels, written once per pass without touching a widget; the
// window copies it to the labels when it shows a frame.
class PositionText final {
public:
    // Writes x and y as decimal whole numbers.
    void write(int x, int y);
    const char* xText() const { return xDigits.data(); }
    const char* yText() const { return yDigits.data(); }
    // Whether the text was written since the last call; clears the mark.
    bool takeChanged();

private:
    std::array<char, 12> xDigits{};
    std::array<char, 12> yDigits{};
    bool changed = false;
};
