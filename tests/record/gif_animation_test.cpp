#include "record/gif/gif_animation.h"
#include "support/gif_reader.h"
#include "support/memory_output.h"
#include "walk/scaled_copy.h"

#include <algorithm>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t ms = 1'000'000;
constexpr int pixelCount = 320 * 200;

const std::vector<std::uint32_t> palette{0xFF000000, 0xFFC0C0C0, 0xFFFF0000, 0xFF00FF00,
                                         0xFF0000FF};

// A recording into memory.
struct Recording {
    MemoryOutput output;
    std::vector<std::uint8_t>& bytes = output.bytes;
    GifAnimation animation{output, palette};
};

std::vector<std::uint32_t> plain(std::uint32_t colour) {
    return std::vector<std::uint32_t>(pixelCount, colour);
}

// The picture as a player shows it at the scale.
std::vector<std::uint32_t> scaledUp(const std::vector<std::uint32_t>& picture, int scale) {
    std::vector<std::uint32_t> widened(picture.size() * static_cast<std::size_t>(scale * scale));
    copyScaled(picture.data(), widened.data(), 320 * scale, scale, {0, 0, 320, 200});
    return widened;
}

} // namespace

// A short animation's screen table holds just the colours it shows, exactly.
TEST(GifAnimation, WritesALoopingGif89aWithTheColoursShownAndTheWholeFirstFrame) {
    Recording recording;
    auto picture = plain(0xFFC0C0C0);
    ASSERT_TRUE(recording.animation.start(picture.data(), 0));
    picture[5 * 320 + 7] = 0xFFFF0000;
    ASSERT_TRUE(recording.animation.show(picture.data(), 100 * ms));
    ASSERT_TRUE(recording.animation.finish(picture.data(), 500 * ms));
    EXPECT_EQ(recording.animation.bytesWritten(), recording.bytes.size());

    ASSERT_GE(recording.bytes.size(), 6u);
    EXPECT_EQ(std::string(recording.bytes.begin(), recording.bytes.begin() + 6), "GIF89a");
    GifReader decoded(recording.bytes);
    ASSERT_NE(decoded.gif(), nullptr);
    EXPECT_EQ(decoded.gif()->SWidth, 320);
    EXPECT_EQ(decoded.gif()->SHeight, 200);
    EXPECT_EQ(decoded.palette(), (std::vector<std::uint32_t>{0xFFC0C0C0, 0xFFFF0000}));
    EXPECT_TRUE(decoded.loops()) << "no NETSCAPE2.0 loop extension";
    ASSERT_EQ(decoded.gif()->ImageCount, 2);
    const GifImageDesc& first = decoded.gif()->SavedImages[0].ImageDesc;
    EXPECT_EQ(first.Width * first.Height, pixelCount);
    const GifImageDesc& change = decoded.gif()->SavedImages[1].ImageDesc;
    EXPECT_EQ(change.Left, 7);
    EXPECT_EQ(change.Top, 5);
    EXPECT_EQ(change.Width * change.Height, 1) << "a later frame holds only the changed rectangle";
    EXPECT_EQ(decoded.delayOf(0), 10);
    EXPECT_EQ(decoded.delayOf(1), 40);
    EXPECT_EQ(decoded.replayed(), picture);
}

// Frames at 60 a second come every 1.67 hundredths: each delay is at least two hundredths, a
// change that comes sooner waits for them and is shown then, so the file has a frame every
// 2/100 s, and the delays add up to the recorded time, however soon after the last change the
// recording ends.
TEST(GifAnimation, DelaysAreTwoHundredthsAtSixtyChangesASecondAndAddUpToTheRecordedTime) {
    // Sixty of them a little over a second.
    const std::int64_t frameNs = 1'000'000'000 / 60 + 1;
    for (const std::int64_t endAfterNs :
         {std::int64_t{0}, 4 * ms, 10 * ms, 16 * ms, 25 * ms, 40 * ms}) {
        Recording recording;
        auto picture = plain(0xFF000000);
        ASSERT_TRUE(recording.animation.start(picture.data(), 5000 * ms));
        int frames = 0;
        std::int64_t t = 5000 * ms + frameNs;
        for (; t < 8000 * ms; t += frameNs, ++frames) {
            picture[static_cast<std::size_t>(frames * 97 % pixelCount)] = palette[1 + frames % 4];
            ASSERT_TRUE(recording.animation.show(picture.data(), t));
        }
        picture[0] = 0xFF00FF00;
        const std::int64_t end = t - frameNs + endAfterNs;
        ASSERT_TRUE(recording.animation.finish(picture.data(), end));
        GifReader decoded(recording.bytes);
        ASSERT_NE(decoded.gif(), nullptr);
        const int images = decoded.gif()->ImageCount;
        EXPECT_GE(images, frames * 2 / 3 * 29 / 30) << "ending " << endAfterNs << " ns late";
        for (int i = 0; i < images; ++i) {
            EXPECT_GE(decoded.delayOf(i), 2) << "frame " << i;
            EXPECT_LE(decoded.delayOf(i), i + 1 < images ? 2 : 5) << "frame " << i;
        }
        EXPECT_EQ(decoded.totalDelay(), (end - 5000 * ms) / (10 * ms))
            << "ending " << endAfterNs << " ns late";
        EXPECT_EQ(decoded.replayed(), picture) << "the last frame is not the picture at the end";
    }
}

TEST(GifAnimation, AStillPictureAddsNothingAndItsTimeGoesToTheFrameOnShow) {
    Recording recording;
    auto picture = plain(0xFF0000FF);
    ASSERT_TRUE(recording.animation.start(picture.data(), 0));
    for (int i = 1; i < 300; ++i)
        ASSERT_TRUE(recording.animation.show(picture.data(), i * 10 * ms));
    picture[100] = 0xFFFF0000;
    ASSERT_TRUE(recording.animation.show(picture.data(), 3000 * ms));
    ASSERT_TRUE(recording.animation.finish(picture.data(), 3100 * ms));
    GifReader decoded(recording.bytes);
    ASSERT_NE(decoded.gif(), nullptr);
    ASSERT_EQ(decoded.gif()->ImageCount, 2);
    EXPECT_EQ(decoded.delayOf(0), 300);
    EXPECT_EQ(decoded.delayOf(1), 10);
}

// Within a frame's box the pixels that did not change may be left transparent, over the frame
// before: every frame still shows its picture exactly, at every scale, with a few colours and
// with 255, where a frame shows every colour but one and the one left is the transparent one;
// and with a screen's table of two entries, where frames that show others bring their own. Each
// later frame changes opposite corners too, so that its box, before and now, holds two whole
// pictures: the frames hold more pixels than the header waits for, and the tables are as given.
TEST(GifAnimation, EveryFrameShowsItsPictureExactlyWhereUnchangedPixelsAreTransparent) {
    std::vector<std::uint32_t> many;
    for (std::uint32_t i = 0; i < 255; ++i)
        many.push_back(0xFF000000 | i * 0x010203);
    struct Case {
        const std::vector<std::uint32_t>& colours;
        std::size_t screenColours;
    };
    for (const Case& test :
         {Case{palette, SIZE_MAX}, Case{many, SIZE_MAX}, Case{palette, 2}, Case{many, 2}})
        for (const int scale : {1, 3}) {
            const std::vector<std::uint32_t>& colours = test.colours;
            MemoryOutput output;
            GifAnimation animation(output, colours, 320, 200, scale, test.screenColours);
            std::vector<std::vector<std::uint32_t>> pictures{plain(colours[0])};
            // Stripes of every colour, which later frames change in part.
            for (std::size_t at = 0; at < pictures[0].size(); ++at)
                pictures[0][at] = colours[at % 320 % colours.size()];
            ASSERT_TRUE(animation.start(pictures[0].data(), 0));
            const auto steps = static_cast<int>(PooledAnimation::mostHeldPictures) / 2 + 2;
            for (int step = 1; step < steps; ++step) {
                std::vector<std::uint32_t> next = pictures.back();
                for (int mark = 0; mark < 40; ++mark) {
                    const auto at =
                        static_cast<std::size_t>((step * 7919 + mark * 1201) % pixelCount);
                    next[at] =
                        colours[static_cast<std::size_t>(step + 2 * mark + 1) % colours.size()];
                }
                next.front() = next.back() =
                    colours[static_cast<std::size_t>(step) % colours.size()];
                pictures.push_back(next);
                ASSERT_TRUE(animation.show(next.data(), step * 100 * ms));
            }
            ASSERT_TRUE(animation.finish(pictures.back().data(), steps * 100 * ms));
            GifReader decoded(output.bytes);
            ASSERT_NE(decoded.gif(), nullptr);
            ASSERT_EQ(decoded.frames(), static_cast<int>(pictures.size()));
            bool anyTransparent = false;
            bool anyOwnTable = false;
            EXPECT_EQ(decoded.palette().size(), test.screenColours == 2 ? 2u
                                                : colours.size() < 8    ? 8u
                                                                        : 256u);
            for (int frame = 0; frame < decoded.frames(); ++frame) {
                const std::vector<std::uint32_t> widened =
                    scaledUp(pictures[static_cast<std::size_t>(frame)], scale);
                EXPECT_EQ(decoded.pictureAfter(frame), widened)
                    << "frame " << frame << " at " << scale << "x, " << colours.size()
                    << " colours";
                anyTransparent = anyTransparent || decoded.transparentOf(frame) >= 0;
                anyOwnTable = anyOwnTable || decoded.hasOwnTable(frame);
            }
            EXPECT_TRUE(anyTransparent) << "no frame leaves its unchanged pixels transparent";
            EXPECT_EQ(anyOwnTable, test.screenColours == 2);
        }
}

// An animation of no more frames than the header waits for takes a screen table of just the
// colours it shows, those of the most frames first, so that its codes are the narrowest; one of
// more frames keeps the table as given, as does one whose frames hold more pixels than the
// header waits for: here 70 that each change opposite corners.
TEST(GifAnimation, AShortAnimationsTableHoldsItsColoursThoseOfTheMostFramesFirst) {
    struct Case {
        std::size_t frames;
        bool corners;
    };
    for (const Case test :
         {Case{6, false}, Case{GifAnimation::framesFittingTheTable + 1, false}, Case{70, true}}) {
        MemoryOutput output;
        GifAnimation animation(output, palette);
        std::vector<std::uint32_t> picture = plain(palette[4]);
        ASSERT_TRUE(animation.start(picture.data(), 0));
        // Blue, which only the first frame shows, then a dot of green in every frame, and one of
        // grey in every other one.
        for (std::size_t frame = 1; frame < test.frames; ++frame) {
            picture[frame * 3] = palette[3];
            if (frame % 2) picture[frame * 3 + 320] = palette[1];
            if (test.corners) picture.front() = picture.back() = palette[frame % 2 ? 0 : 2];
            ASSERT_TRUE(animation.show(picture.data(), static_cast<std::int64_t>(frame) * 50 * ms));
        }
        ASSERT_TRUE(
            animation.finish(picture.data(), static_cast<std::int64_t>(test.frames) * 50 * ms));
        GifReader decoded(output.bytes);
        ASSERT_NE(decoded.gif(), nullptr);
        ASSERT_EQ(decoded.frames(), static_cast<int>(test.frames));
        const std::vector<std::uint32_t> table = decoded.palette();
        if (test.frames > GifAnimation::framesFittingTheTable || test.corners)
            EXPECT_TRUE(std::equal(palette.begin(), palette.end(), table.begin()))
                << test.frames << " frames";
        else
            EXPECT_EQ(table,
                      (std::vector<std::uint32_t>{palette[3], palette[1], palette[4], palette[0]}));
        EXPECT_EQ(decoded.replayed(), picture) << test.frames << " frames";
    }
}

// Where the frames code smaller with the table in the palette's order, they take it: the first
// frame's noise of four colours keeps codes of 2 bits, which the later dots' colour, shown in
// more frames, would widen to 3 were it first.
TEST(GifAnimation, AShortAnimationsTableKeepsThePalettesOrderWhereItsFramesCodeSmallerSo) {
    MemoryOutput output;
    GifAnimation animation(output, palette);
    std::vector<std::uint32_t> picture = plain(palette[0]);
    for (std::size_t at = 0; at < picture.size(); ++at)
        picture[at] = palette[(at * 2654435761u >> 7) % 4];
    ASSERT_TRUE(animation.start(picture.data(), 0));
    constexpr int frames = 6;
    for (int frame = 1; frame < frames; ++frame) {
        picture[static_cast<std::size_t>(frame) * 641] = palette[4];
        ASSERT_TRUE(animation.show(picture.data(), frame * 50 * ms));
    }
    ASSERT_TRUE(animation.finish(picture.data(), frames * 50 * ms));
    GifReader decoded(output.bytes);
    ASSERT_NE(decoded.gif(), nullptr);
    ASSERT_EQ(decoded.frames(), frames);
    const std::vector<std::uint32_t> table = decoded.palette();
    ASSERT_EQ(table.size(), 8u);
    EXPECT_TRUE(std::equal(palette.begin(), palette.begin() + 5, table.begin()));
    EXPECT_EQ(decoded.replayed(), picture);
}

// A frame whose changed pixels show every colour of the screen's table has no entry of it left to
// be transparent: it takes the entry just past the table, with codes a bit wider, and brings no
// table of its own, as players and optimisers take a frame's own table to mean colours the
// screen's lacks.
TEST(GifAnimation, AFrameShowingEveryColourIsTransparentPastTheTable) {
    const std::vector<std::uint32_t> four(palette.begin(), palette.begin() + 4);
    std::vector<std::uint32_t> noise = plain(four[0]);
    std::uint32_t state = 12345;
    for (std::uint32_t& pixel : noise) {
        state = state * 1103515245u + 12345u;
        pixel = four[(state >> 16) % four.size()];
    }
    // Two changed pixels of each colour, spread over the picture, the rest as it was.
    std::vector<std::uint32_t> marked = noise;
    for (std::size_t colour = 0; colour < four.size(); ++colour)
        for (std::size_t at = colour * 16001; at < colour * 16001 + 2; ++at)
            if (marked[at] == four[colour]) {
                marked[at + 2] = four[colour];
                marked[at] = four[(colour + 1) % four.size()];
            } else {
                marked[at] = four[colour];
            }
    MemoryOutput output;
    GifAnimation animation(output, four);
    ASSERT_TRUE(animation.start(noise.data(), 0));
    ASSERT_TRUE(animation.show(marked.data(), 100 * ms));
    ASSERT_TRUE(animation.finish(marked.data(), 200 * ms));
    GifReader decoded(output.bytes);
    ASSERT_NE(decoded.gif(), nullptr);
    ASSERT_EQ(decoded.palette().size(), 4u);
    ASSERT_EQ(decoded.frames(), 2);
    EXPECT_EQ(decoded.pictureAfter(1), marked);
    EXPECT_FALSE(decoded.hasOwnTable(1));
    EXPECT_EQ(decoded.transparentOf(1), 4);
}

// Where each picture clears the marks of the one before, a frame gives way to what was under it
// once its time is up, and the next frame holds only its own mark: every frame still shows its
// picture exactly, and the frames stay the size of a mark. Where marks stay, or a picture is
// what was under the frame before, frames are drawn over each other as they come.
TEST(GifAnimation, AFrameGivesWayToWhatWasUnderItWhereTheNextPictureIsNearerThat) {
    enum class Marks { clearedEachTime, kept, goingAndComing };
    for (const Marks marks : {Marks::clearedEachTime, Marks::kept, Marks::goingAndComing})
        for (const int scale : {1, 3}) {
            MemoryOutput output;
            GifAnimation animation(output, palette, 320, 200, scale);
            std::vector<std::vector<std::uint32_t>> pictures{plain(palette[1])};
            ASSERT_TRUE(animation.start(pictures[0].data(), 0));
            for (int step = 1; step <= 10; ++step) {
                std::vector<std::uint32_t> next =
                    marks == Marks::kept ? pictures.back() : pictures[0];
                // A 4 x 4 square, in turn near one corner and near the other.
                const int left = step % 2 ? 10 + step : 300 - step;
                const int top = step % 2 ? 5 + step : 190 - step;
                if (marks != Marks::goingAndComing || step % 2)
                    for (int y = top; y < top + 4; ++y)
                        std::fill_n(next.begin() + y * 320 + left, 4,
                                    palette[static_cast<std::size_t>(2 + step % 3)]);
                pictures.push_back(next);
                ASSERT_TRUE(animation.show(next.data(), step * 100 * ms));
            }
            ASSERT_TRUE(animation.finish(pictures.back().data(), 1100 * ms));
            GifReader decoded(output.bytes);
            ASSERT_NE(decoded.gif(), nullptr);
            ASSERT_EQ(decoded.frames(), static_cast<int>(pictures.size()));
            for (int frame = 0; frame < decoded.frames(); ++frame) {
                const std::vector<std::uint32_t> widened =
                    scaledUp(pictures[static_cast<std::size_t>(frame)], scale);
                EXPECT_EQ(decoded.pictureAfter(frame), widened) << "frame " << frame;
                const bool givesWay =
                    marks == Marks::clearedEachTime && frame > 0 && frame + 1 < decoded.frames();
                EXPECT_EQ(decoded.disposalOf(frame), givesWay ? DISPOSE_PREVIOUS : DISPOSE_DO_NOT)
                    << "frame " << frame << " at " << scale << "x";
                if (marks == Marks::clearedEachTime && frame > 1) {
                    EXPECT_EQ(decoded.pixelsOf(frame), 16 * scale * scale) << "frame " << frame;
                }
            }
        }
}

// A picture that goes and comes back before its frame stands changes nothing on screen: no frame
// of it is written, and the frame before it lasts its time.
TEST(GifAnimation, AFrameThatChangesNothingJoinsTheOneBefore) {
    Recording recording;
    auto a = plain(0xFF000000);
    auto b = a;
    b[1000] = 0xFFFF0000;
    auto c = b;
    c[2000] = 0xFF00FF00;
    ASSERT_TRUE(recording.animation.start(a.data(), 0));
    ASSERT_TRUE(recording.animation.show(b.data(), 100 * ms));
    ASSERT_TRUE(recording.animation.show(a.data(), 105 * ms));
    ASSERT_TRUE(recording.animation.show(b.data(), 110 * ms));
    ASSERT_TRUE(recording.animation.show(c.data(), 200 * ms));
    ASSERT_TRUE(recording.animation.finish(c.data(), 300 * ms));
    GifReader decoded(recording.bytes);
    ASSERT_NE(decoded.gif(), nullptr);
    ASSERT_EQ(decoded.frames(), 3);
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(decoded.delayOf(frame), 10) << "frame " << frame;
    EXPECT_EQ(decoded.pictureAfter(1), b);
    EXPECT_EQ(decoded.replayed(), c);
}

// The file never passes its limit: the frame that would pass it is left out, with every frame
// after it; the file is whole, and holds the time of the frames written.
TEST(GifAnimation, TheFileStaysWithinItsLimitAndHoldsTheFramesWritten) {
    for (const std::uint64_t limit : {4'000u, 20'000u, 60'000u}) {
        Recording recording;
        recording.animation.limitTo(limit);
        std::vector<std::vector<std::uint32_t>> pictures{plain(0xFF000000)};
        ASSERT_TRUE(recording.animation.start(pictures[0].data(), 0));
        for (int step = 1; step < 100; ++step) {
            pictures.push_back(pictures.back());
            for (int mark = 0; mark < 200; ++mark)
                pictures.back()[static_cast<std::size_t>((step * 7919 + mark * 331) % pixelCount)] =
                    palette[1 + mark % 4];
            ASSERT_TRUE(recording.animation.show(pictures.back().data(), step * 50 * ms));
        }
        ASSERT_TRUE(recording.animation.finish(pictures.back().data(), 5000 * ms));
        EXPECT_TRUE(recording.animation.full()) << "the limit of " << limit << " was never met";
        EXPECT_LE(recording.bytes.size(), limit);
        EXPECT_EQ(recording.animation.bytesWritten(), recording.bytes.size());
        GifReader decoded(recording.bytes);
        ASSERT_NE(decoded.gif(), nullptr) << "the file cut at " << limit << " is not whole";
        EXPECT_EQ(decoded.totalDelay() * 10 * ms, recording.animation.heldNs());
        EXPECT_EQ(decoded.replayed(), pictures[static_cast<std::size_t>(decoded.frames() - 1)]);
    }
}

// A disk that fills up halfway through fails the animation, and no byte is counted that was not
// written.
TEST(GifAnimation, AWriteThatFailsIsReported) {
    const auto record = [](MemoryOutput& output) {
        GifAnimation animation(output, palette);
        auto picture = plain(0xFF000000);
        bool ok = animation.start(picture.data(), 0);
        for (int i = 1; ok && i < 50; ++i) {
            picture[static_cast<std::size_t>(i * 1013 % pixelCount)] = palette[1 + i % 4];
            ok = animation.show(picture.data(), i * 30 * ms);
        }
        ok = ok && animation.finish(picture.data(), 2000 * ms);
        EXPECT_LE(animation.bytesWritten(), output.bytes.size());
        return ok ? std::string() : animation.error();
    };
    EXPECT_EQ(reasonOfAFullDisk(record), "No space left on device");
}

// In real time the walk does not wait for the encoder: pictures that come while it is behind
// merge into the next, frames may be hurried, and the file still plays for the recorded time
// and ends on the last picture, exactly.
TEST(GifAnimation, InRealTimeAFileOfMergedAndHurriedFramesEndsOnTheLastPicture) {
    constexpr int scale = 4;
    // Sixty of them a little over a second.
    const std::int64_t frameNs = 1'000'000'000 / 60 + 1;
    MemoryOutput output;
    GifAnimation animation(output, palette, 320, 200, scale, SIZE_MAX,
                           GifFrame::mostFramesPerSecond, Pace::realTime);
    auto picture = plain(palette[1]);
    ASSERT_TRUE(animation.start(picture.data(), 0));
    std::uint32_t state = 12345;
    std::int64_t t = 0;
    for (int n = 0; n < 120; ++n) {
        for (int i = 0; i < 4000; ++i) {
            state = state * 1664525u + 1013904223u;
            picture[state % pixelCount] = palette[state >> 29 & 3];
        }
        t += frameNs;
        ASSERT_TRUE(animation.show(picture.data(), t));
    }
    const std::int64_t end = t + 30 * ms;
    ASSERT_TRUE(animation.finish(picture.data(), end));
    GifReader decoded(output.bytes);
    ASSERT_NE(decoded.gif(), nullptr);
    EXPECT_EQ(decoded.replayed(), scaledUp(picture, scale));
    EXPECT_EQ(decoded.totalDelay(), end / (10 * ms));
    RecordProperty("merged", static_cast<int>(animation.mergedFrames()));
}
