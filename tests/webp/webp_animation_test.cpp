#include "webp_animation.h"
#include "webp_reader.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr std::int64_t ms = 1'000'000;
constexpr int width = 320;
constexpr int height = 200;
constexpr std::uint32_t colours[] = {0xFF000000, 0xFFC0C0C0, 0xFFFF0000, 0xFF00FF00,
                                     0xFF0000FF, 0xFFFFFF55, 0xFF555555, 0xFFAA00AA};

// A recording into memory.
struct Recording {
    explicit Recording(WebpAnimation::Effort effort = WebpAnimation::Effort::quick)
        : animation(
              [this](const std::uint8_t* data, std::size_t count) {
                  bytes.insert(bytes.end(), data, data + count);
                  return true;
              },
              width, height, effort) {}

    std::vector<std::uint8_t> bytes;
    WebpAnimation animation;
};

// A picture with a few marks of every colour, and more at every step.
std::vector<std::uint32_t> marked(int step) {
    std::vector<std::uint32_t> picture(width * height, colours[1]);
    for (int i = 0; i <= step * 7; ++i)
        picture[static_cast<std::size_t>(i * 7919 % (width * height))] = colours[i % 8];
    return picture;
}

} // namespace

// Pictures far apart each stand as a frame, shown exactly from the millisecond they came; one
// sooner than 60 ms after the one before waits for those 60 ms; the picture at the end, too soon
// to stand alone, takes the place of the frame before. The colours are exact and the animation
// loops for ever.
TEST(WebpAnimation, PicturesAreExactFromTheirMillisecondAndTheFileLoopsForEver) {
    for (const auto effort : {WebpAnimation::Effort::quick, WebpAnimation::Effort::smallest}) {
        Recording recording(effort);
        const std::int64_t times[] = {0, 120 * ms, 300 * ms, 301 * ms, 700 * ms, 720 * ms};
        ASSERT_TRUE(recording.animation.start(marked(0).data(), 5000 * ms));
        for (int step = 1; step < 5; ++step)
            ASSERT_TRUE(recording.animation.show(marked(step).data(), 5000 * ms + times[step]));
        ASSERT_TRUE(recording.animation.finish(marked(5).data(), 5000 * ms + times[5]));
        EXPECT_EQ(recording.animation.bytesWritten(), recording.bytes.size());

        WebpReader decoded(recording.bytes);
        ASSERT_TRUE(decoded.valid());
        EXPECT_EQ(decoded.width(), width);
        EXPECT_EQ(decoded.height(), height);
        EXPECT_EQ(decoded.loopCount(), 0);
        const std::vector<std::uint32_t> pictures[] = {marked(0), marked(1), marked(2), marked(3),
                                                       marked(5)};
        const int ends[] = {120, 300, 360, 700, 720};
        ASSERT_EQ(decoded.frames(), 5);
        for (int frame = 0; frame < 5; ++frame) {
            EXPECT_EQ(decoded.pictureAfter(frame), pictures[frame]) << "frame " << frame;
            EXPECT_EQ(decoded.endOf(frame), ends[frame]) << "frame " << frame;
        }
    }
}

// At 60 changes a second a frame stands every 60 ms, showing the picture as it was then, the
// last one the picture at the end, and the durations add up to the recorded time.
TEST(WebpAnimation, AtSixtyChangesASecondAFrameEverySixtyMillisecondsAddingUpToTheTime) {
    Recording recording;
    const std::int64_t frameNs = 16'666'667;
    const int frameMs = WebpAnimation::shortestFrameMs;
    ASSERT_TRUE(recording.animation.start(marked(0).data(), 0));
    std::vector<std::vector<std::uint32_t>> shown{marked(0)};
    std::int64_t t = frameNs;
    for (int step = 1; step < 60; ++step, t += frameNs) {
        shown.push_back(marked(step));
        ASSERT_TRUE(recording.animation.show(shown.back().data(), t));
    }
    ASSERT_TRUE(recording.animation.finish(shown.back().data(), t));
    WebpReader decoded(recording.bytes);
    ASSERT_TRUE(decoded.valid());
    ASSERT_EQ(decoded.frames(), (1000 + frameMs - 1) / frameMs);
    for (int frame = 0; frame < decoded.frames(); ++frame) {
        const bool last = frame + 1 == decoded.frames();
        EXPECT_EQ(decoded.endOf(frame), last ? 1000 : frameMs * (frame + 1));
        const auto changeThen = static_cast<std::size_t>(frame * frameMs * 60 / 1000);
        EXPECT_EQ(decoded.pictureAfter(frame), last ? shown.back() : shown[changeThen])
            << "frame " << frame;
    }
}

// libwebp writes an animation of a single frame as a still picture.
TEST(WebpAnimation, AStillPictureMakesAStillFile) {
    Recording recording;
    const auto picture = marked(2);
    ASSERT_TRUE(recording.animation.start(picture.data(), 0));
    for (int i = 1; i < 100; ++i)
        ASSERT_TRUE(recording.animation.show(picture.data(), i * 20 * ms));
    ASSERT_TRUE(recording.animation.finish(picture.data(), 2500 * ms));
    WebpReader decoded(recording.bytes);
    ASSERT_TRUE(decoded.valid());
    ASSERT_EQ(decoded.frames(), 1);
    EXPECT_EQ(decoded.pictureAfter(0), picture);
}

TEST(WebpAnimation, AWriteThatFailsIsReportedAndNothingCountsAsWritten) {
    WebpAnimation animation([](const std::uint8_t*, std::size_t) { return false; }, width, height,
                            WebpAnimation::Effort::quick);
    ASSERT_TRUE(animation.start(marked(0).data(), 0));
    ASSERT_TRUE(animation.show(marked(1).data(), 100 * ms));
    EXPECT_FALSE(animation.finish(marked(2).data(), 200 * ms));
    EXPECT_FALSE(animation.error().empty());
    EXPECT_EQ(animation.bytesWritten(), 0u);
}
