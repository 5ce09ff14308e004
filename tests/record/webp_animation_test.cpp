#include "record/webp/little_endian.h"
#include "record/webp/webp_animation.h"
#include "record/webp/webp_frame.h"
#include "support/memory_output.h"
#include "support/webp_reader.h"
#include "walk/scaled_copy.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t ms = 1'000'000;
constexpr int width = 320;
constexpr int height = 200;
constexpr std::uint32_t colours[] = {0xFF000000, 0xFFC0C0C0, 0xFFFF0000, 0xFF00FF00,
                                     0xFF0000FF, 0xFFFFFF55, 0xFF555555, 0xFFAA00AA};

// A recording into memory.
struct Recording {
    explicit Recording(int scale = 1)
        : animation(output, width, height, scale) {}

    MemoryOutput output;
    std::vector<std::uint8_t>& bytes = output.bytes;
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
    Recording recording;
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

// At 60 changes a second a frame stands every 60 ms, showing the picture as it was then, the
// last one the picture at the end, and the durations add up to the recorded time.
TEST(WebpAnimation, AtSixtyChangesASecondAFrameEverySixtyMillisecondsAddingUpToTheTime) {
    Recording recording;
    // Sixty of them a little over a second.
    const std::int64_t frameNs = 1'000'000'000 / 60 + 1;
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

// A picture that never changes is one frame, lasting the whole time.
TEST(WebpAnimation, AStillPictureMakesOneFrame) {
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
    EXPECT_EQ(decoded.endOf(0), 2500);
}

// Each pixel is an exact scale x scale block, at an odd scale too, where a frame's offset,
// which must be even, takes in part of a block that did not change.
TEST(WebpAnimation, AtEveryScaleEachPixelIsAnExactBlock) {
    for (int scale = 1; scale <= 4; ++scale) {
        Recording recording(scale);
        std::vector<std::vector<std::uint32_t>> pictures{marked(0)};
        ASSERT_TRUE(recording.animation.start(pictures.back().data(), 0));
        for (int step = 1; step < 4; ++step) {
            pictures.push_back(pictures.back());
            // A mark at odd coordinates, alone in its frame.
            pictures.back()[static_cast<std::size_t>((2 * step + 1) * width + 4 * step + 1)] =
                colours[step + 1];
            ASSERT_TRUE(recording.animation.show(pictures.back().data(), step * 100 * ms));
        }
        ASSERT_TRUE(recording.animation.finish(pictures.back().data(), 400 * ms));
        WebpReader decoded(recording.bytes);
        ASSERT_TRUE(decoded.valid()) << "at " << scale << "x";
        ASSERT_EQ(decoded.width(), width * scale);
        ASSERT_EQ(decoded.frames(), 4);
        for (int frame = 0; frame < 4; ++frame) {
            std::vector<std::uint32_t> widened(pictures[0].size() * scale * scale);
            copyScaled(pictures[static_cast<std::size_t>(frame)].data(), widened.data(),
                       width * scale, scale, {0, 0, width, height});
            EXPECT_EQ(decoded.pictureAfter(frame), widened)
                << "frame " << frame << " at " << scale << "x";
        }
    }
}

TEST(WebpAnimation, APlayerShowsTheSurfacesBackgroundBehindTheFrames) {
    for (const std::uint32_t background : {0xFFC0C0C0u, 0xFF0080FFu, 0xFF000000u}) {
        MemoryOutput output;
        WebpAnimation animation(output, width, height, 1, Pace::simulated, background);
        const std::vector<std::uint32_t> picture = marked(1);
        ASSERT_TRUE(animation.start(picture.data(), 0));
        ASSERT_TRUE(animation.finish(picture.data(), 500 * ms));
        WebpReader decoded(output.bytes);
        ASSERT_TRUE(decoded.valid());
        EXPECT_EQ(decoded.background(), background);
    }
}

namespace {

// A file of one animated frame, the frame's ANMF chunk as WebpFrame encodes it.
std::vector<std::uint8_t> fileOfFrame(const std::vector<std::uint8_t>& frame) {
    std::vector<std::uint8_t> file;
    appendTag(file, "RIFF");
    appendLittleEndian(file, 4 + 18 + 14 + frame.size(), 4);
    appendTag(file, "WEBP");
    appendTag(file, "VP8X");
    appendLittleEndian(file, 10, 4);
    appendLittleEndian(file, 0x12, 4);
    appendLittleEndian(file, width - 1, 3);
    appendLittleEndian(file, height - 1, 3);
    appendTag(file, "ANIM");
    appendLittleEndian(file, 6, 4);
    appendLittleEndian(file, 0, 6);
    file.insert(file.end(), frame.begin(), frame.end());
    return file;
}

} // namespace

// A frame encoded in a hurry, with the least effort, is as exact as one encoded with care, and
// only as large as the effort it was spared allows.
TEST(WebpAnimation, AHurriedFrameIsExactToo) {
    std::vector<std::uint8_t> bytes[2];
    for (const bool hurried : {false, true}) {
        FrameChange change;
        change.box = {0, 0, width, height};
        change.now = marked(40);
        change.before.assign(change.now.size(), 0);
        change.until = 100;
        change.hurried = hurried;
        std::atomic<bool> usesAlpha = false;
        WebpFrame frame(1, change, usesAlpha);
        std::string why;
        std::vector<std::uint8_t>& encoded = bytes[hurried];
        ASSERT_TRUE(frame.encode(encoded, why)) << why;
        WebpReader decoded(fileOfFrame(encoded));
        ASSERT_TRUE(decoded.valid()) << (hurried ? "hurried" : "careful");
        EXPECT_EQ(decoded.pictureAfter(0), marked(40)) << (hurried ? "hurried" : "careful");
    }
    EXPECT_NE(bytes[0], bytes[1]) << "the hurried frame was encoded with the same effort";
}

// A disk that fills up halfway through fails the animation, and no byte is counted that was not
// written.
TEST(WebpAnimation, AWriteThatFailsIsReported) {
    const auto record = [](MemoryOutput& output) {
        WebpAnimation animation(output, width, height);
        bool ok = animation.start(marked(0).data(), 0);
        for (int step = 1; ok && step < 50; ++step)
            ok = animation.show(marked(step).data(), step * 100 * ms);
        ok = ok && animation.finish(marked(50).data(), 5100 * ms);
        EXPECT_LE(animation.bytesWritten(), output.bytes.size());
        return ok ? std::string() : animation.error();
    };
    EXPECT_EQ(reasonOfAFullDisk(record), "No space left on device");
}

namespace {

// A picture of the background with a diagonal line from (left, top) on, as long as asked.
std::vector<std::uint32_t> lined(std::vector<std::uint32_t> picture, int left, int top, int length,
                                 std::uint32_t colour) {
    for (int i = 0; i < length; ++i)
        picture[static_cast<std::size_t>((top + i * 9 / 10) * width + left + i)] = colour;
    return picture;
}

// Whether each frame of the file is blended with the one before, from its ANMF chunk's flags.
std::vector<bool> blendingOf(const std::vector<std::uint8_t>& file) {
    std::vector<bool> blended;
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const std::size_t size =
            file[at + 4] | file[at + 5] << 8 | file[at + 6] << 16 | std::size_t{file[at + 7]} << 24;
        if (std::equal(file.begin() + at, file.begin() + at + 4, "ANMF"))
            blended.push_back((file[at + 8 + 15] & 0x02) == 0);
        at += 8 + size + (size & 1);
    }
    return blended;
}

} // namespace

// A frame that clears a line and draws another shows every pixel, not blended, as transparent
// pixels would draw the old line's shape again; one that adds a line to what stays blends, its
// unchanged pixels transparent. Both hold for a small frame and for a large one, encoded with
// libwebp's most and middle efforts.
TEST(WebpAnimation, AFrameBlendsOnlyWhereLeavingWhatStaysTransparentCostsLess) {
    for (const int length : {40, 190}) {
        for (const bool clears : {true, false}) {
            const std::vector<std::uint32_t> blank(width * height, colours[0]);
            const std::vector<std::uint32_t> first = lined(blank, 3, 2, length, colours[2]);
            const std::vector<std::uint32_t> second =
                lined(clears ? blank : first, 9, 7, length, colours[5]);
            Recording recording;
            ASSERT_TRUE(recording.animation.start(first.data(), 0));
            ASSERT_TRUE(recording.animation.show(second.data(), 200 * ms));
            ASSERT_TRUE(recording.animation.finish(second.data(), 400 * ms));
            const std::string setting =
                std::string(clears ? "clearing" : "adding") + " lines of " + std::to_string(length);
            WebpReader decoded(recording.bytes);
            ASSERT_TRUE(decoded.valid()) << setting;
            ASSERT_EQ(decoded.frames(), 2) << setting;
            EXPECT_EQ(decoded.pictureAfter(1), second) << setting;
            EXPECT_EQ(blendingOf(recording.bytes), (std::vector<bool>{false, !clears})) << setting;
        }
    }
}
