#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The threads that encode frames, kept for the whole process: a frame pool borrows some for as
// long as it lasts, and the next pool gets the same ones. Each thread's allocator keeps an arena
// at its high-water mark, so threads made anew for every recording would each keep one more.
class EncoderThreads final {
public:
    // The process's threads.
    static EncoderThreads& shared();

    EncoderThreads() = default;
    // Waits for the loops running to return, then lets every thread go.
    ~EncoderThreads();
    EncoderThreads(const EncoderThreads&) = delete;
    EncoderThreads& operator=(const EncoderThreads&) = delete;

    // Runs the loop on a thread that runs nothing else until it returns, an idle one or one made
    // for it, then ended once the thread is free for the next; false when none is idle and the
    // system could make none.
    bool run(std::function<void()> loop, std::function<void()> ended);
    // How many threads have been made.
    std::size_t count() const;

private:
    // Runs the loops given, one after another, until the threads are let go.
    void serve();

    mutable std::mutex lock;
    std::condition_variable given;
    struct Loop {
        std::function<void()> run;
        std::function<void()> ended;
    };
    std::deque<Loop> waiting;
    // The threads that run no loop.
    std::size_t idle = 0;
    bool quitting = false;
    std::vector<std::thread> threads;
};
