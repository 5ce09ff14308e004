/*
 * Turns coordinates into C strings in place and flags them.
 */
#include "walk/position_text.h"

#include <charconv>
#include <utility>

namespace {

void writeNumber(std::array<char, 12>& text, int value) {
    // The longest value, -2147483648, fills 11 characters, leaving the twelfth for the terminator.
    const auto end = std::to_chars(text.data(), text.data() + text.size() - 1, value).ptr;
    *end = '\0';
}

} // namespace

void PositionText::write(int x, int y) {
    writeNumber(xDigits, x);
    writeNumber(yDigits, y);
    changed = true;
}

bool PositionText::takeChanged() {
    return std::exchange(changed, false);
}
