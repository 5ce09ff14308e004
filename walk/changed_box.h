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
    bool operator==(const DirtyBox&) const = default;
};

// The smallest box holding both.
inline DirtyBox unite(const DirtyBox& a, const DirtyBox& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// The box around the pixels of now that differ from before within the box searched, both
// pictures rows of width words, over the rows for which look(row) is true; for each row that
// differs, found(row, first, last) is told the half-open span of columns from its first to its
// last differing pixel. Empty when nothing differs there.
template <typename Look, typename Found>
DirtyBox changedBox(const std::uint32_t* now, const std::uint32_t* before, int width,
                    const DirtyBox& searched, Look look, Found found) {
    DirtyBox box{searched.right, searched.bottom, searched.left, searched.top};
    for (int row = searched.top; row < searched.bottom; ++row) {
        if (!look(row)) continue;
        const std::uint32_t* line = now + row * width;
        const std::uint32_t* was = before + row * width;
        const std::uint32_t* end = line + searched.right;
        const std::uint32_t* first =
            std::mismatch(line + searched.left, end, was + searched.left).first;
        if (first == end) continue;
        const std::uint32_t* last =
            std::mismatch(std::make_reverse_iterator(end), std::make_reverse_iterator(first),
                          std::make_reverse_iterator(was + searched.right))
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

// The box around every pixel of now that differs from before within the box searched.
inline DirtyBox changedBox(const std::uint32_t* now, const std::uint32_t* before, int width,
                           const DirtyBox& searched) {
    return changedBox(
        now, before, width, searched, [](int) { return true; }, [](int, int, int) {});
}
