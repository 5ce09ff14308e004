#include "walk/position_text.h"

#include <charconv>
#include <utility>

namespace {

void writeNumber(std::array<char, 12>& text, int value) {
    const auto end = std::to_chars(text.data(), text.data() + text.size() - 1, value).ptr;
    *end = '\0';
}

} // namespace

void PositionText::write(int xpos, int ypos) {
    writeNumber(x, xpos);
    writeNumber(y, ypos);
    changed = true;
}

bool PositionText::takeChanged() {
    return std::exchange(changed, false);
}
