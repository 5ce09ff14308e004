#pragma once

#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Encodes an animation's frames on every core and hands their bytes on one at a time, in the
// order the frames were given, whichever finished first; where no thread can be had, on the
// thread that gives them. The frames in flight weigh no more than a limit, so memory stays flat
// however long the animation: whoever gives a frame waits for room. The threads are the
// process's encoder threads, borrowed for the pool's life.
//
// Each thread allocates in an arena of its own, which keeps the largest amount the thread ever
// used. So heavy frames, which take much memory while they are encoded, go only to a few of the
// threads: memory grows with those few, not with the number of cores.
class FramePool final {
public:
    // One frame's encoding; it may run on any of the pool's threads.
    class Job {
    public:
        virtual ~Job() = default;
        // Encodes the frame into bytes; false, with the reason in why, when it cannot.
        virtual bool encode(std::vector<std::uint8_t>& bytes, std::string& why) = 0;
    };
    // Takes a frame's bytes, in order; false, with the reason in why, fails the pool.
    using Deliver = std::function<bool(const std::vector<std::uint8_t>& bytes, std::string& why)>;

    struct Limits {
        // The weight of the frames in flight at most.
        std::uint64_t inFlight;
        // A frame of this weight or more is heavy, and only so many threads encode heavy frames.
        std::uint64_t heavy;
        unsigned heavyThreads;
    };

    // Threads enough for every core the process may use.
    static constexpr unsigned everyCore = UINT_MAX;
    // The cores this process may run on, which taskset or a container may make fewer than the
    // machine's; none in a browser, whose WebAssembly here has no threads.
    static unsigned usableCores();

    // Encodes on this many threads, within the limits; with none (asked for, or none to be had),
    // each frame is encoded and delivered on the thread that gives it.
    FramePool(Deliver deliver, Limits limits, unsigned threads = everyCore);
    ~FramePool();
    FramePool(const FramePool&) = delete;
    FramePool& operator=(const FramePool&) = delete;

    // Queues the job; first, unless told not to wait, waits while the frames in flight and this
    // one would weigh more than the limit (a heavier job goes alone). False once a frame has
    // failed.
    bool submit(std::unique_ptr<Job> job, std::uint64_t weight, bool waitForRoom = true);
    // Waits until every frame given is delivered; false if one failed.
    bool drain();
    // The weight of the frames given and not yet delivered.
    std::uint64_t weightInFlight() const;
    std::uint64_t weightLimit() const { return limits.inFlight; }
    // Why a frame failed; empty while none has.
    std::string problem() const;

private:
    struct Task {
        std::uint64_t number;
        std::uint64_t weight;
        std::unique_ptr<Job> job;
    };
    struct Result {
        std::optional<std::vector<std::uint8_t>> bytes;
        std::uint64_t weight = 0;
    };

    // Encodes or delivers; memory that runs out fails the frame, and the pool says so in the
    // system's words.
    bool encodeSafely(Job& job, std::vector<std::uint8_t>& bytes, std::string& why);
    bool deliverSafely(const std::vector<std::uint8_t>& bytes, std::string& why);
    // Encodes the frame and delivers it at once, on the thread that gives it.
    bool encodeHere(Job& job);
    // Encodes frames until the pool stops; the first few threads take heavy frames too.
    void work(bool takesHeavy);
    // Counts a thread given back, once it has left the pool.
    void threadDone();
    // The first task queued that the thread may take, or none.
    std::deque<Task>::iterator taskFor(bool takesHeavy);
    // Delivers the finished frames that are next in order, unless another thread is at it.
    void deliverInOrder(std::unique_lock<std::mutex>& guard);
    void failWith(std::string why);

    Deliver deliver;
    Limits limits;
    mutable std::mutex lock;
    // Where the threads that take heavy frames wait, and where the others do, how many of them.
    std::condition_variable anyJob;
    std::condition_variable lightJob;
    unsigned idleLightThreads = 0;
    std::condition_variable progress;
    std::deque<Task> tasks;
    // Frame number first + i's result at i, from the next frame to deliver on.
    std::deque<Result> results;
    std::uint64_t firstUndelivered = 0;
    std::uint64_t inFlight = 0;
    bool delivering = false;
    bool stopping = false;
    bool failed = false;
    static constexpr std::size_t reasonRoom = 256;
    std::string reason;
    std::atomic<bool> memoryRanOut = false;
    // The threads borrowed, and how many of them still run the pool's loop.
    unsigned threadCount = 0;
    unsigned threadsWorking = 0;
    std::condition_variable threadLeft;
};
