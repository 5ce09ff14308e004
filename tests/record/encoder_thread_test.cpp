#include "record/encoding/encoder_thread.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr std::int64_t ms = 1'000'000;
constexpr int shows = 10;

// An animation that notes the time of every picture it is shown. While held it keeps the first
// show waiting; from its failing show on it fails.
class NotingAnimation final : public AnimationEncoder {
public:
    bool start(const std::uint32_t*, std::int64_t) override { return true; }
    bool show(const std::uint32_t* pixels, std::int64_t timeNs) override {
        std::unique_lock guard(lock);
        released.wait(guard, [this] { return !held; });
        times.push_back(timeNs);
        lastPixel = pixels[0];
        if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return static_cast<int>(times.size()) < failingShow;
    }
    bool finish(const std::uint32_t*, std::int64_t) override { return true; }
    std::size_t pixelCount() const override { return 4; }
    std::uint64_t bytesWritten() const override { return 0; }
    const std::string& error() const override { return problem; }

    void release() {
        {
            std::lock_guard guard(lock);
            held = false;
        }
        released.notify_all();
    }

    std::mutex lock;
    std::condition_variable released;
    bool held = false;
    bool slow = false;
    int failingShow = 1 << 30;
    std::vector<std::int64_t> times;
    std::uint32_t lastPixel = 0;
    std::string problem;
};

std::vector<std::uint32_t> picture(int n) {
    return std::vector<std::uint32_t>(4, static_cast<std::uint32_t>(n));
}

} // namespace

TEST(EncoderThread, InRealTimeTheNewestPictureMergesIntoTheLastWaitingAndIsCounted) {
    NotingAnimation animation;
    animation.held = true;
    EncoderThread encoder(animation, Pace::realTime);
    // The encoder stands still on the first picture: the caller never waits for it.
    for (int n = 1; n <= shows; ++n)
        ASSERT_TRUE(encoder.show(picture(n).data(), n * 100 * ms));
    animation.release();
    ASSERT_TRUE(encoder.drain());
    // At most one picture in the encoder's hands and three waiting: the other six merged.
    EXPECT_GE(encoder.mergedFrames(), 6u);
    EXPECT_EQ(animation.times.size(), shows - encoder.mergedFrames());
    EXPECT_EQ(animation.times.back(), shows * 100 * ms) << "the newest picture was not kept";
    EXPECT_EQ(animation.lastPixel, static_cast<std::uint32_t>(shows));
}

TEST(EncoderThread, InSimulatedTimeTheCallerWaitsAndEveryPictureIsKeptInOrder) {
    NotingAnimation animation;
    animation.slow = true; // slower than the caller
    EncoderThread encoder(animation, Pace::simulated);
    for (int n = 1; n <= shows; ++n)
        ASSERT_TRUE(encoder.show(picture(n).data(), n * 100 * ms));
    ASSERT_TRUE(encoder.drain());
    EXPECT_EQ(encoder.mergedFrames(), 0u);
    std::vector<std::int64_t> expected;
    for (int n = 1; n <= shows; ++n)
        expected.push_back(n * 100 * ms);
    EXPECT_EQ(animation.times, expected);
}

// A caller waiting for a place in the queue is let go when the encoder fails, and told so.
TEST(EncoderThread, AFailedShowFailsTheNextShowsAndTheDrainInEitherPace) {
    for (const auto pace : {Pace::realTime, Pace::simulated}) {
        NotingAnimation animation;
        animation.failingShow = 2;
        EncoderThread encoder(animation, pace);
        bool shown = true;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int n = 1; shown && std::chrono::steady_clock::now() < giveUp; ++n) {
            shown = encoder.show(picture(n).data(), n * 100 * ms);
            if (shown) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(shown) << "the shows went on after the encoder failed";
        EXPECT_TRUE(encoder.failed());
        EXPECT_FALSE(encoder.drain());
    }
}
