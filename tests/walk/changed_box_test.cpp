#include "walk/changed_box.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr std::uint32_t grey = 0xFFC0C0C0;
constexpr std::uint32_t red = 0xFFFF0000;

} // namespace

// A row that differs from what was there at two columns, the same or apart, is found from the
// first to the last, whatever the width searched, wherever the two fall against the blocks the
// words are compared in, and whatever differs outside the part searched.
TEST(ChangedBox, ARowsSpanRunsFromItsFirstToItsLastDifferenceAtEveryWidthAndPlace) {
    constexpr int margin = 3;
    for (const int searched : {1, 2, 15, 16, 17, 31, 32, 33, 47, 50, 64, 320}) {
        const int width = searched + 2 * margin;
        const std::vector<std::uint32_t> before(static_cast<std::size_t>(width), grey);
        for (int first = 0; first < searched; ++first) {
            for (int last = first; last < searched; ++last) {
                std::vector<std::uint32_t> now = before;
                now.front() = now.back() = red;
                now[static_cast<std::size_t>(margin + first)] = red;
                now[static_cast<std::size_t>(margin + last)] = red;
                int foundFirst = -1;
                int foundLast = -1;
                const DirtyBox box = changedBox(
                    now.data(), before.data(), width, {margin, 0, margin + searched, 1},
                    [](int) { return true; },
                    [&](int, int from, int to) { foundFirst = from, foundLast = to; });
                const DirtyBox expected{margin + first, 0, margin + last + 1, 1};
                ASSERT_EQ(box, expected) << searched << " words, " << first << " to " << last;
                ASSERT_EQ(foundFirst, expected.left);
                ASSERT_EQ(foundLast, expected.right);
            }
        }
        std::vector<std::uint32_t> now = before;
        now.front() = now.back() = red;
        EXPECT_TRUE(
            changedBox(now.data(), before.data(), width, {margin, 0, margin + searched, 1}).empty())
            << searched << " words, none differing";
    }
}
