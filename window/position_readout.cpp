/*
 * Keeps two numbers as text and a flag that tells a reader once that they changed.
 */
#include "position_readout.h"

#include <charconv>
#include <utility>

namespace {

// The longest int, -2147483648, has 11 characters, which with the closing null fills the 12.
void write(std::array<char, 12>& text, int value) {
    const auto end = std::to_chars(text.data(), text.data() + text.size() - 1, value).ptr;
    *end = '\0';
}

} // namespace

void PositionReadout::show(int xpos, int ypos) {
    write(x, xpos);
    write(y, ypos);
    changed = true;
}

bool PositionReadout::takeChanged() {
    return std::exchange(changed, false);
}
