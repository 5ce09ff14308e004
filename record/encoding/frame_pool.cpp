/*
 * Each job given gets a number, a place in the task queue and an empty result slot; a borrowed
 * thread encodes it and fills the slot. The thread that fills the front slot also delivers, going
 * on while the next slot is full, so bytes leave in the order given. One lock guards the queues
 * and counts, and is let go while a frame is encoded or delivered. The first failure drops the
 * queued tasks and wakes whoever waits in submit or drain.
 */
#include "record/encoding/frame_pool.h"

#include "record/encoding/encoder_threads.h"
#include "record/encoding/out_of_memory.h"
#include "record/encoding/released_memory.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <sched.h>
#include <thread>
#include <utility>

unsigned FramePool::usableCores() {
#ifdef __EMSCRIPTEN__
    return 0;
#endif
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(1, CPU_COUNT(&cores));
    return std::max(1u, std::thread::hardware_concurrency());
}

FramePool::FramePool(Deliver deliver, Limits limits, unsigned threads)
    : deliver(std::move(deliver))
    , limits(limits) {
    this->limits.inFlight = std::max<std::uint64_t>(limits.inFlight, 1);
    // With no thread for heavy frames, a heavy frame would stay queued for good and drain would
    // never return.
    this->limits.heavyThreads = std::max(limits.heavyThreads, 1u);
    reason.reserve(reasonRoom);
    if (threads == everyCore) threads = usableCores();
    // A thread not to be had leaves the frames to those borrowed, or to the thread that gives
    // them.
    std::lock_guard guard(lock);
    // The threads that take heavy frames are asked for first, so if the system gives only a few,
    // heavy frames still find one. Holding the lock keeps the new threads from starting work until
    // the counts are set.
    for (; threadCount < threads; ++threadCount) {
        const bool takesHeavy = threadCount < this->limits.heavyThreads;
        if (!EncoderThreads::shared().run([this, takesHeavy] { work(takesHeavy); },
                                          [this] { threadDone(); }))
            break;
        ++threadsWorking;
    }
}

// Frames still queued are dropped; those being encoded finish, and none is delivered any more.
FramePool::~FramePool() {
    {
        std::lock_guard guard(lock);
        stopping = true;
        tasks.clear();
    }
    anyJob.notify_all();
    lightJob.notify_all();
    progress.notify_all();
    std::unique_lock guard(lock);
    // The borrowed threads call back into this pool, so it must outlast their last call,
    // threadDone.
    threadLeft.wait(guard, [this] { return threadsWorking == 0; });
    guard.unlock();
    returnFreedMemory();
}

bool FramePool::submit(std::unique_ptr<Job> job, std::uint64_t weight, bool waitForRoom) {
    if (threadCount == 0) return encodeHere(*job);
    std::unique_lock guard(lock);
    progress.wait(guard, [&] {
        // With a limit of 100 and 70 in flight, a frame of 40 waits until 60 or less is left; one
        // of 150 waits until nothing is.
        return !waitForRoom || failed || inFlight == 0 || inFlight + weight <= limits.inFlight;
    });
    if (failed) return false;
    inFlight += weight;
    tasks.push_back({firstUndelivered + results.size(), weight, std::move(job)});
    results.push_back({std::nullopt, weight});
    // One thread is woken, of those that may take the frame: a light one where one waits.
    const bool light = weight < limits.heavy && idleLightThreads > 0;
    guard.unlock();
    (light ? lightJob : anyJob).notify_one();
    return true;
}

bool FramePool::drain() {
    std::unique_lock guard(lock);
    // A result leaves the queue before it is delivered, so an empty queue alone does not mean that
    // the last frame has been written.
    progress.wait(guard, [this] { return failed || (results.empty() && !delivering); });
    return !failed;
}

std::uint64_t FramePool::weightInFlight() const {
    std::lock_guard guard(lock);
    return inFlight;
}

std::string FramePool::problem() const {
    std::lock_guard guard(lock);
    return reason;
}

// Memory that runs out is noted, not said: saying it could need memory too.
bool FramePool::encodeSafely(Job& job, std::vector<std::uint8_t>& bytes, std::string& why) {
    try {
        return job.encode(bytes, why);
    } catch (const std::bad_alloc&) {
        memoryRanOut = true;
        return false;
    }
}

bool FramePool::deliverSafely(const std::vector<std::uint8_t>& bytes, std::string& why) {
    try {
        return deliver(bytes, why);
    } catch (const std::bad_alloc&) {
        memoryRanOut = true;
        return false;
    }
}

bool FramePool::encodeHere(Job& job) {
    if (failed) return false;
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (encodeSafely(job, bytes, why) && deliverSafely(bytes, why)) return true;
    std::lock_guard guard(lock);
    failWith(std::move(why));
    return false;
}

std::deque<FramePool::Task>::iterator FramePool::taskFor(bool takesHeavy) {
    if (takesHeavy) return tasks.begin();
    return std::find_if(tasks.begin(), tasks.end(),
                        [this](const Task& task) { return task.weight < limits.heavy; });
}

void FramePool::work(bool takesHeavy) {
    std::unique_lock guard(lock);
    while (true) {
        if (!takesHeavy) ++idleLightThreads;
        (takesHeavy ? anyJob : lightJob).wait(guard, [&] {
            return stopping || taskFor(takesHeavy) != tasks.end();
        });
        if (!takesHeavy) --idleLightThreads;
        if (stopping) return;
        const auto next = taskFor(takesHeavy);
        Task task = std::move(*next);
        tasks.erase(next);
        guard.unlock();
        std::vector<std::uint8_t> bytes;
        std::string why;
        const bool encoded = encodeSafely(*task.job, bytes, why);
        task.job.reset();
        guard.lock();
        if (failed || stopping) continue;
        if (!encoded) {
            failWith(std::move(why));
            continue;
        }
        // The slot moves forward as frames are delivered: frame 8 has slot 3 while frame 5 is
        // next, and slot 1 once frame 7 is.
        results[static_cast<std::size_t>(task.number - firstUndelivered)].bytes = std::move(bytes);
        deliverInOrder(guard);
    }
}

void FramePool::threadDone() {
    std::lock_guard guard(lock);
    --threadsWorking;
    // Notified under the lock: the destructor cannot go on, and destroy threadLeft, until this
    // thread lets the lock go.
    threadLeft.notify_all();
}

void FramePool::deliverInOrder(std::unique_lock<std::mutex>& guard) {
    // The thread already delivering looks at the front again under the lock after each frame, so
    // it finds the result just stored.
    if (delivering) return;
    delivering = true;
    while (!failed && !stopping && !results.empty() && results.front().bytes) {
        Result next = std::move(results.front());
        results.pop_front();
        ++firstUndelivered;
        guard.unlock();
        std::string why;
        const bool delivered = deliverSafely(*next.bytes, why);
        next.bytes.reset();
        guard.lock();
        // The weight counts until delivery is over, so finished frames waiting for their turn
        // still hold back new ones.
        inFlight -= next.weight;
        if (!delivered) failWith(std::move(why));
        progress.notify_all();
    }
    delivering = false;
    progress.notify_all();
}

// The reason's room is kept from the start, so that memory that ran out can be said.
void FramePool::failWith(std::string why) {
    if (failed) return;
    failed = true;
    if (!why.empty())
        reason = std::move(why);
    else
        reason.assign(memoryRanOut ? outOfMemoryReason() : "a frame could not be written");
    tasks.clear();
    progress.notify_all();
}
