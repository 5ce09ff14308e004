#pragma once

#include "record/encoding/animation_encoder.h"
#include "record/encoding/pace.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// Feeds an animation's frames to its encoder on a thread of its own. At most a few frames wait for
// the encoder. In real time whoever shows the pictures never waits: when the encoder falls behind,
// the newest picture takes the place of the last one waiting, and the merge is counted. In
// simulated time every frame is kept: the one who shows them waits for a place in the queue, so the
// same run makes the same file however busy the machine is.
class EncoderThread final {
public:
    EncoderThread(AnimationEncoder& animation, Pace pace);
    ~EncoderThread();
    EncoderThread(const EncoderThread&) = delete;
    EncoderThread& operator=(const EncoderThread&) = delete;

    // Queues the picture shown from the time given; false once writing has failed.
    bool show(const std::uint32_t* pixels, std::int64_t timeNs);
    // Waits until every queued frame is written, and ends the thread; false if writing failed.
    // The animation is the caller's alone again afterwards.
    bool drain();
    bool failed() const { return failure; }
    // The bytes written so far.
    std::uint64_t bytesWritten() const { return written; }
    // How many pictures were merged into the one after them because the encoder was behind.
    std::uint64_t mergedFrames() const { return merged; }

private:
    struct Frame {
        std::vector<std::uint32_t> pixels;
        std::int64_t timeNs;
    };
    static constexpr std::size_t longestQueue = 3;

    void run();

    AnimationEncoder& animation;
    Pace pace;
    std::mutex lock;
    std::condition_variable changed;
    std::condition_variable roomMade;
    std::deque<Frame> queue;
    std::vector<std::vector<std::uint32_t>> spare;
    bool ending = false;
    std::atomic<bool> failure = false;
    std::atomic<std::uint64_t> written = 0;
    std::uint64_t merged = 0;
    std::thread worker;
};
