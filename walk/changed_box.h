#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

// The part of a picture that changed, as a half-open pixel box.
struct DirtyBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool empty() const { return left >= right || top >= bottom; }
};

// The box around the pixels of now that differ from before, both rows of width words, over the
// rows for which look(row) is true; for each row that differs, found(row, first, last) is told
// the half-open span of columns from its first to its last differing pixel. Empty when nothing
// differs.
template <typename Look, typename Found>
DirtyBox changedBox(const std::uint32_t* now, const std::uint32_t* before, int width, int height,
                    Look look, Found found) {
    DirtyBox box{width, height, 0, 0};
    for (int row = 0; row < height; ++row) {
        if (!look(row)) continue;
        const std::uint32_t* line = now + row * width;
        const std::uint32_t* was = before + row * width;
        const std::uint32_t* first = std::mismatch(line, line + width, was).first;
        if (first == line + width) continue;
        const std::uint32_t* last = std::mismatch(std::make_reverse_iterator(line + width),
                                                  std::make_reverse_iterator(first),
                                                  std::make_reverse_iterator(was + width))
                                        .first.base();
        const int from = static_cast<int>(first - line);
        const int to = static_cast<int>(last - line);
        found(row, from, to);
        box.left = std::min(box.left, from);
        box.right = std::max(box.right, to);
        box.top = std::min(box.top, row);
        box.bottom = row + 1;
    }
    return box.empty() ? DirtyBox{} : box;
}

// The box around every pixel of now that differs from before.
inline DirtyBox changedBox(const std::uint32_t* now, const std::uint32_t* before, int width,
                           int height) {
    return changedBox(
        now, before, width, height, [](int) { return true; }, [](int, int, int) {});
}
