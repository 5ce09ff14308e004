#include "encoder_thread.h"
#include "gif_animation.h"
#include "gif_reader.h"

#include <chrono>
#include <gtest/gtest.h>
#include <semaphore>
#include <thread>
#include <vector>

namespace {

constexpr std::int64_t ms = 1'000'000;
constexpr int pixelCount = 320 * 200;
constexpr int shows = 10;

const std::vector<std::uint32_t> palette{0xFF000000, 0xFFFFFFFF};

// An animation written into memory, and a picture that gains a white pixel at every show, a
// tenth of a second apart, so that every frame kept stands on its own in the file.
struct Animation {
    std::vector<std::uint8_t> bytes;
    bool writable = true;
    GifAnimation gif{[this](const std::uint8_t* data, std::size_t count) {
                         if (!writable) return false;
                         bytes.insert(bytes.end(), data, data + count);
                         return true;
                     },
                     palette};
    std::vector<std::uint32_t> picture = std::vector<std::uint32_t>(pixelCount, palette[0]);

    void start() { ASSERT_TRUE(gif.start(picture.data(), 0)); }
    const std::uint32_t* frame(int n) {
        picture[static_cast<std::size_t>(n * 331)] = palette[1];
        return picture.data();
    }
    int imagesAfterFinish() {
        if (!gif.finish(picture.data(), (shows + 1) * 100 * ms)) return -1;
        GifReader decoded(bytes);
        return decoded.gif() ? decoded.frames() : -1;
    }
};

} // namespace

TEST(EncoderThread, InRealTimeTheNewestPictureMergesIntoTheLastWaitingAndIsCounted) {
    Animation animation;
    animation.start();
    std::counting_semaphore<shows + 1> encoderMayGoOn(0);
    EncoderThread encoder(animation.gif, EncoderThread::Pace::realTime, [&] {
        encoderMayGoOn.acquire();
        return true;
    });
    // The encoder stands still on the first frame: the caller never waits for it.
    for (int n = 1; n <= shows; ++n)
        ASSERT_TRUE(encoder.show(animation.frame(n), n * 100 * ms));
    encoderMayGoOn.release(shows + 1);
    ASSERT_TRUE(encoder.drain());
    // At most one frame in the encoder's hands and three waiting: the other six merged.
    EXPECT_GE(encoder.mergedFrames(), 6u);
    const int kept = shows - static_cast<int>(encoder.mergedFrames());
    EXPECT_EQ(animation.imagesAfterFinish(), 1 + kept);
}

TEST(EncoderThread, InSimulatedTimeTheCallerWaitsAndEveryFrameIsKept) {
    Animation animation;
    animation.start();
    EncoderThread encoder(animation.gif, EncoderThread::Pace::simulated, [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2)); // slower than the caller
        return true;
    });
    for (int n = 1; n <= shows; ++n)
        ASSERT_TRUE(encoder.show(animation.frame(n), n * 100 * ms));
    ASSERT_TRUE(encoder.drain());
    EXPECT_EQ(encoder.mergedFrames(), 0u);
    EXPECT_EQ(animation.imagesAfterFinish(), 1 + shows);
}

// A caller waiting for a place in the queue is let go when the write fails, and told so.
TEST(EncoderThread, AFailedWriteFailsTheNextShowsAndTheDrainInEitherPace) {
    for (const auto pace : {EncoderThread::Pace::realTime, EncoderThread::Pace::simulated}) {
        Animation animation;
        animation.start();
        int settled = 0;
        EncoderThread encoder(animation.gif, pace, [&] { return ++settled < 2; });
        bool shown = true;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int n = 1; shown && std::chrono::steady_clock::now() < giveUp; ++n) {
            shown = encoder.show(animation.frame(n % shows + 1), n * 100 * ms);
            if (shown) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(shown) << "the shows went on after the write failed";
        EXPECT_TRUE(encoder.failed());
        EXPECT_FALSE(encoder.drain());
    }
}
