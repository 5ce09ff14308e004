/*
 * Passes pictures from the caller's thread to one worker, which encodes them in order. show copies
 * each into the queue under the lock; run takes it out and hands its buffer back for reuse. No
 * show may follow drain, as no thread is left to empty the queue.
 */
#include "record/encoding/encoder_thread.h"

#include <algorithm>

EncoderThread::EncoderThread(AnimationEncoder& animation, Pace pace)
    : animation(animation)
    , pace(pace)
    , worker(&EncoderThread::run, this) {}

EncoderThread::~EncoderThread() {
    drain();
}

bool EncoderThread::show(const std::uint32_t* pixels, std::int64_t timeNs) {
    if (failure) return false;
    const std::size_t count = animation.pixelCount();
    {
        std::unique_lock guard(lock);
        if (pace == Pace::simulated)
            roomMade.wait(guard, [this] { return queue.size() < longestQueue || failure; });
        if (failure) return false;
        if (queue.size() >= longestQueue) {
            // The frame being encoded has already left the queue, so this one is still free to
            // change. Its time moves too: the picture before it lasts until the new one.
            std::copy_n(pixels, count, queue.back().pixels.begin());
            queue.back().timeNs = timeNs;
            ++merged;
        } else {
            std::vector<std::uint32_t> buffer;
            if (!spare.empty()) {
                buffer = std::move(spare.back());
                spare.pop_back();
            }
            buffer.assign(pixels, pixels + count);
            queue.push_back({std::move(buffer), timeNs});
        }
    }
    changed.notify_one();
    return true;
}

bool EncoderThread::drain() {
    {
        std::lock_guard guard(lock);
        ending = true;
    }
    changed.notify_one();
    if (worker.joinable()) worker.join();
    return !failure;
}

void EncoderThread::run() {
    std::unique_lock guard(lock);
    while (true) {
        changed.wait(guard, [this] { return ending || !queue.empty(); });
        // The queue is empty here only once ending is set, so drain leaves no frame behind.
        if (queue.empty()) return;
        Frame frame = std::move(queue.front());
        queue.pop_front();
        guard.unlock();
        // Encoding runs unlocked so that show can queue meanwhile; after a failure, frames are
        // only removed.
        const bool ok = !failure && animation.show(frame.pixels.data(), frame.timeNs);
        written = animation.bytesWritten();
        guard.lock();
        if (!ok) failure = true;
        spare.push_back(std::move(frame.pixels));
        roomMade.notify_one();
    }
}
