#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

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

// Runs of words are compared a block at a time first, two words at a time and without a branch
// inside the block.
namespace wordRuns {

inline constexpr int block = 16;

// Whether the block of words at a is the one at b.
inline bool sameBlock(const std::uint32_t* a, const std::uint32_t* b) {
    std::uint64_t differing = 0;
    for (int i = 0; i < block; i += 2) {
        std::uint64_t pairOfA = 0;
        std::uint64_t pairOfB = 0;
        std::memcpy(&pairOfA, a + i, sizeof pairOfA);
        std::memcpy(&pairOfB, b + i, sizeof pairOfB);
        differing |= pairOfA ^ pairOfB;
    }
    return differing == 0;
}

// The index of the first of the count words where a and b differ, or count.
inline int firstDifference(const std::uint32_t* a, const std::uint32_t* b, int count) {
    int at = 0;
    while (at + block <= count && sameBlock(a + at, b + at))
        at += block;
    while (at < count && a[at] == b[at])
        ++at;
    return at;
}

// One past the index of the last of the count words where a and b differ, or 0.
inline int lastDifference(const std::uint32_t* a, const std::uint32_t* b, int count) {
    int end = count;
    while (end >= block && sameBlock(a + end - block, b + end - block))
        end -= block;
    while (end > 0 && a[end - 1] == b[end - 1])
        --end;
    return end;
}

} // namespace wordRuns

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
        const int from =
            searched.left + wordRuns::firstDifference(line + searched.left, was + searched.left,
                                                      searched.right - searched.left);
        if (from == searched.right) continue;
        const int to =
            from + wordRuns::lastDifference(line + from, was + from, searched.right - from);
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
