#include "record/encoding/pooled_animation.h"
#include "support/memory_output.h"

#include <algorithm>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

namespace {

constexpr std::int64_t ms = 1'000'000;
constexpr int surfaceWidth = 320;
constexpr int surfaceHeight = 200;

// Lets the frames' encodings through only once it is opened.
class Gate {
public:
    void open() {
        {
            const std::lock_guard guard(lock);
            opened = true;
        }
        changed.notify_all();
    }
    void pass() {
        std::unique_lock guard(lock);
        changed.wait(guard, [this] { return opened; });
    }

private:
    std::mutex lock;
    std::condition_variable changed;
    bool opened = false;
};

// A format whose frames wait at the gate, then write the first pixel of their change and when
// they begin, in fifths of a second: the file is those, in the order the frames stood.
class GatedAnimation final : public PooledAnimation {
public:
    GatedAnimation(AnimationOutput& output, int scale, Pace pace, Gate& gate)
        : PooledAnimation(output, surfaceWidth, surfaceHeight, scale, pace, {ms, 100, 100})
        , gate(gate) {}

private:
    class Frame final : public FramePool::Job {
    public:
        Frame(FrameChange change, Gate& gate)
            : change(std::move(change))
            , gate(gate) {}
        bool encode(std::vector<std::uint8_t>& bytes, std::string&) override {
            gate.pass();
            bytes = {static_cast<std::uint8_t>(change.now.front()),
                     static_cast<std::uint8_t>(change.since / 200)};
            return true;
        }

    private:
        FrameChange change;
        Gate& gate;
    };

    bool header(std::vector<std::uint8_t>&) const override { return true; }
    std::unique_ptr<FramePool::Job> jobFor(FrameChange change) const override {
        return std::make_unique<Frame>(std::move(change), gate);
    }
    bool end() override { return true; }

    Gate& gate;
};

// The whole picture in one colour n, and the box of the whole picture.
std::vector<std::uint32_t> plain(int n) {
    return std::vector<std::uint32_t>(surfaceWidth * surfaceHeight,
                                      0xFF000000u | static_cast<std::uint32_t>(n));
}
constexpr DirtyBox everything{0, 0, surfaceWidth, surfaceHeight};

// An animation in simulated time whose gate stands open, into memory.
struct OpenAnimation {
    explicit OpenAnimation(int scale)
        : animation(output, scale, Pace::simulated, gate) {
        gate.open();
    }

    MemoryOutput output;
    Gate gate;
    GatedAnimation animation;
};

// A format whose frames may give way to what was under them, and whose jobs keep the changes
// they are given, for the test to play them back.
class KeptAnimation final : public PooledAnimation {
public:
    explicit KeptAnimation(AnimationOutput& output)
        : PooledAnimation(output, surfaceWidth, surfaceHeight, 1, Pace::simulated, {ms, 100, 100}) {
    }

    std::vector<FrameChange> changes() {
        const std::lock_guard guard(lock);
        std::vector<FrameChange> inOrder = kept;
        std::sort(inOrder.begin(), inOrder.end(),
                  [](const FrameChange& a, const FrameChange& b) { return a.since < b.since; });
        return inOrder;
    }

private:
    class Frame final : public FramePool::Job {
    public:
        Frame(FrameChange change, KeptAnimation& animation)
            : change(std::move(change))
            , animation(animation) {}
        bool encode(std::vector<std::uint8_t>& bytes, std::string&) override {
            const std::lock_guard guard(animation.lock);
            animation.kept.push_back(change);
            bytes = {0};
            return true;
        }

    private:
        FrameChange change;
        KeptAnimation& animation;
    };

    bool header(std::vector<std::uint8_t>&) const override { return true; }
    std::unique_ptr<FramePool::Job> jobFor(FrameChange change) const override {
        return std::make_unique<Frame>(std::move(change), const_cast<KeptAnimation&>(*this));
    }
    bool end() override { return true; }
    bool restoresUnder() const override { return true; }

    std::mutex lock;
    std::vector<FrameChange> kept;
};

} // namespace

// A frame that gives way to what was under it once its time is up leaves that for the next frame
// to be drawn on: played back, every frame's pixels before are what is on screen under it, and
// the screen then shows its picture, whether marks stay, each picture clears the one before, or
// a picture goes back to an earlier one.
TEST(PooledAnimation, EveryFrameIsDrawnOnWhatTheFramesBeforeLeaveOnScreen) {
    MemoryOutput output;
    KeptAnimation animation(output);
    std::vector<std::vector<std::uint32_t>> pictures{plain(0)};
    ASSERT_TRUE(animation.start(pictures[0].data(), 0));
    for (int step = 1; step <= 60; ++step) {
        const int kind = step * 7 % 5;
        std::vector<std::uint32_t> next = kind == 0               ? pictures[0]
                                          : kind == 1 && step > 2 ? pictures[pictures.size() - 2]
                                                                  : pictures.back();
        if (kind >= 2 || kind == 0) {
            const int left = step * 37 % 300, top = step * 53 % 180;
            for (int y = top; y < top + 1 + step % 9; ++y)
                std::fill_n(next.begin() + y * surfaceWidth + left, 1 + step % 13,
                            0xFF000000u | static_cast<std::uint32_t>(step));
        }
        pictures.push_back(next);
        ASSERT_TRUE(animation.show(next.data(), everything, step * 200 * ms));
    }
    ASSERT_TRUE(animation.finish(pictures.back().data(), everything, 61 * 200 * ms));
    const std::vector<FrameChange> changes = animation.changes();
    std::vector<std::uint32_t> screen(pictures[0].size(), 0);
    bool anyGaveWay = false;
    for (const FrameChange& change : changes) {
        const DirtyBox& box = change.box;
        const auto width = static_cast<std::size_t>(box.right - box.left);
        const auto shown = static_cast<std::size_t>(change.since / 200);
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) {
                const std::size_t in = static_cast<std::size_t>(y - box.top) * width +
                                       static_cast<std::size_t>(x - box.left);
                std::uint32_t& pixel = screen[static_cast<std::size_t>(y * surfaceWidth + x)];
                if (!change.first()) {
                    ASSERT_EQ(change.before[in], pixel) << "picture " << shown;
                }
                pixel = change.now[in];
            }
        ASSERT_EQ(screen, pictures[shown]) << "picture " << shown;
        if (!change.restoreToPrevious) continue;
        anyGaveWay = true;
        for (int y = box.top; y < box.bottom; ++y)
            std::copy_n(change.before.begin() + static_cast<std::ptrdiff_t>(
                                                    static_cast<std::size_t>(y - box.top) * width),
                        width, screen.begin() + y * surfaceWidth + box.left);
    }
    EXPECT_EQ(screen, pictures.back());
    EXPECT_TRUE(anyGaveWay);
}

// A frame gives way to what was under it only where the next picture costs less drawn over that:
// a box narrower by a column that holds a whole block more of changed pixels does not.
TEST(PooledAnimation, AFrameGivesWayOnlyWhereThatCostsTheNextFrameLess) {
    MemoryOutput output;
    KeptAnimation animation(output);
    const std::vector<std::uint32_t> empty(surfaceWidth * surfaceHeight, 0xFF000000u);
    std::vector<std::uint32_t> block = empty;
    for (int y = 0; y < surfaceHeight; ++y)
        std::fill_n(block.begin() + y * surfaceWidth + 1, surfaceWidth - 2, 0xFF0000FFu);
    std::vector<std::uint32_t> withDot = block;
    withDot[0] = 0xFFFFFFFFu;
    std::vector<std::uint32_t> next = block;
    next.back() = 0xFFFFFFFFu;
    ASSERT_TRUE(animation.start(empty.data(), 0));
    ASSERT_TRUE(animation.show(withDot.data(), everything, 200 * ms));
    ASSERT_TRUE(animation.show(next.data(), everything, 400 * ms));
    ASSERT_TRUE(animation.finish(next.data(), everything, 600 * ms));
    const std::vector<FrameChange> changes = animation.changes();
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_FALSE(changes[1].restoreToPrevious);
    EXPECT_EQ(changes[2].box, (DirtyBox{0, 0, surfaceWidth, surfaceHeight}));
}

// In real time the walk never waits: while the encoder is behind, a picture merges into the one
// after it and is counted, and the file ends on the last picture all the same.
TEST(PooledAnimation, InRealTimeAPictureMergesIntoTheNextWhileTheEncoderIsBehind) {
    MemoryOutput output;
    Gate gate;
    GatedAnimation animation(output, 4, Pace::realTime, gate);
    ASSERT_TRUE(animation.start(plain(0).data(), 0));
    // Whole frames at 4x: a frame in flight for each core, and the rest merge.
    const auto inFlight =
        static_cast<int>(PooledAnimation::pixelsInFlight() / largestPicturePixels);
    const int shows = inFlight + 9;
    for (int n = 1; n <= shows; ++n)
        ASSERT_TRUE(animation.show(plain(n).data(), everything, n * 200 * ms));
    const std::uint64_t merged = animation.mergedFrames();
    EXPECT_GE(merged, 6u) << "more frames went in flight than " << inFlight;
    gate.open();
    ASSERT_TRUE(animation.finish(plain(shows).data(), everything, (shows + 1) * 200 * ms));
    EXPECT_EQ(animation.mergedFrames(), merged) << "finishing merged a picture";
    ASSERT_FALSE(output.bytes.empty());
    ASSERT_EQ(output.bytes.size(), 2 * (shows + 1 - merged));
    EXPECT_EQ(output.bytes.front(), 0);
    EXPECT_EQ(output.bytes[output.bytes.size() - 2], shows)
        << "the file does not end on the last picture";
}

// In simulated time the one who gives the pictures waits for room: every picture stands, in
// order, whatever the encoder's pace.
TEST(PooledAnimation, InSimulatedTimeEveryPictureStandsInOrder) {
    OpenAnimation open(4);
    auto& [output, gate, animation] = open;
    ASSERT_TRUE(animation.start(plain(0).data(), 0));
    constexpr int shows = 40;
    for (int n = 1; n <= shows; ++n)
        ASSERT_TRUE(animation.show(plain(n).data(), everything, n * 200 * ms));
    ASSERT_TRUE(animation.finish(plain(shows).data(), everything, (shows + 1) * 200 * ms));
    EXPECT_EQ(animation.mergedFrames(), 0u);
    std::vector<std::uint8_t> expected;
    for (int n = 0; n <= shows; ++n)
        expected.insert(expected.end(),
                        {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n)});
    EXPECT_EQ(output.bytes, expected);
}

// Changes are looked for only within the box a picture comes with: a change outside it is seen
// only once a box holds it.
TEST(PooledAnimation, ChangesAreLookedForOnlyWithinTheirBox) {
    OpenAnimation open(1);
    auto& [output, gate, animation] = open;
    ASSERT_TRUE(animation.start(plain(0).data(), 0));
    auto picture = plain(0);
    picture[10 * surfaceWidth + 10] = 0xFF000007;
    ASSERT_TRUE(animation.show(picture.data(), {10, 10, 11, 11}, 200 * ms));
    picture[20 * surfaceWidth + 20] = 0xFF000009;
    ASSERT_TRUE(animation.show(picture.data(), DirtyBox{}, 400 * ms));
    ASSERT_TRUE(animation.show(picture.data(), {20, 20, 21, 21}, 600 * ms));
    ASSERT_TRUE(animation.finish(picture.data(), DirtyBox{}, 800 * ms));
    EXPECT_EQ(output.bytes, (std::vector<std::uint8_t>{0, 0, 7, 1, 9, 3}))
        << "the second change was seen before its box came, or not with it";
}
