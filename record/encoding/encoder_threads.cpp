/*
 * Loops queue under one lock, and each thread takes the oldest, runs it unlocked and comes back
 * for the next. A thread is added only when the idle ones are all spoken for. The destructor lets
 * loops still queued run before it joins the threads.
 */
#include "record/encoding/encoder_threads.h"

#include <system_error>
#include <utility>

EncoderThreads& EncoderThreads::shared() {
    static EncoderThreads threads;
    return threads;
}

EncoderThreads::~EncoderThreads() {
    {
        std::lock_guard guard(lock);
        quitting = true;
    }
    given.notify_all();
    for (std::thread& thread : threads)
        thread.join();
}

bool EncoderThreads::run(std::function<void()> loop, std::function<void()> ended) {
    std::unique_lock guard(lock);
    // Each loop already waiting will take one idle thread: with one idle and one waiting, 1 <= 1
    // makes another thread.
    if (idle <= waiting.size()) {
        try {
            threads.emplace_back(&EncoderThreads::serve, this);
        } catch (const std::system_error&) {
            return false;
        }
        ++idle;
    }
    waiting.push_back({std::move(loop), std::move(ended)});
    guard.unlock();
    given.notify_one();
    return true;
}

std::size_t EncoderThreads::count() const {
    std::lock_guard guard(lock);
    return threads.size();
}

void EncoderThreads::serve() {
    std::unique_lock guard(lock);
    while (true) {
        given.wait(guard, [this] { return quitting || !waiting.empty(); });
        if (waiting.empty()) return;
        Loop loop = std::move(waiting.front());
        waiting.pop_front();
        --idle;
        guard.unlock();
        loop.run();
        guard.lock();
        // Counted idle before ended is called, so that whoever it wakes can have this thread
        // again.
        ++idle;
        guard.unlock();
        loop.ended();
        loop = {};
        guard.lock();
    }
}
