#include "record/encoding/encoder_threads.h"
#include "record/encoding/frame_pool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// A frame whose bytes are its number, taking a time of its own to encode, so that later frames
// often finish first. It notes the weight being encoded at once, and fails if told to.
class NumberedJob final : public FramePool::Job {
public:
    NumberedJob(int number, std::uint64_t weight, std::atomic<std::uint64_t>& encoding,
                std::atomic<std::uint64_t>& mostEncoding, bool fails = false)
        : number(number)
        , weight(weight)
        , encoding(encoding)
        , mostEncoding(mostEncoding)
        , fails(fails) {}

    bool encode(std::vector<std::uint8_t>& bytes, std::string& why) override {
        const std::uint64_t now = encoding += weight;
        std::uint64_t most = mostEncoding;
        while (now > most && !mostEncoding.compare_exchange_weak(most, now)) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(number * 7919 % 13 * 150));
        encoding -= weight;
        if (fails) {
            why = "frame " + std::to_string(number) + " could not be encoded";
            return false;
        }
        bytes.assign({static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8)});
        return true;
    }

private:
    int number;
    std::uint64_t weight;
    std::atomic<std::uint64_t>& encoding;
    std::atomic<std::uint64_t>& mostEncoding;
    bool fails;
};

struct Delivered {
    std::vector<int> numbers;
    int refuseFrom = 1 << 30;

    FramePool::Deliver deliver() {
        return [this](const std::vector<std::uint8_t>& bytes, std::string& why) {
            if (static_cast<int>(numbers.size()) >= refuseFrom) {
                why = "No space left on device";
                return false;
            }
            numbers.push_back(bytes[0] | bytes[1] << 8);
            return true;
        };
    }
};

} // namespace

// However the threads finish, every frame is delivered once, in the order given, and the frames
// in flight never weigh more than the limit; a frame heavier than the limit goes alone. A pool
// without threads encodes each frame as it is given.
TEST(FramePool, DeliversEveryFrameInOrderWithinTheWeightLimit) {
    for (const unsigned threads : {0u, 1u, 3u, 8u}) {
        Delivered delivered;
        std::atomic<std::uint64_t> encoding = 0;
        std::atomic<std::uint64_t> mostEncoding = 0;
        constexpr std::uint64_t limit = 10;
        {
            FramePool pool(delivered.deliver(), {limit, 1000, 1}, threads);
            for (int number = 0; number < 300; ++number) {
                const std::uint64_t weight = number % 50 == 49 ? 25 : 1 + number % 3;
                ASSERT_TRUE(pool.submit(
                    std::make_unique<NumberedJob>(number, weight, encoding, mostEncoding), weight));
                ASSERT_LE(pool.weightInFlight(), std::max(limit, weight));
            }
            ASSERT_TRUE(pool.drain());
            EXPECT_EQ(pool.weightInFlight(), 0u);
        }
        std::vector<int> expected(300);
        for (int number = 0; number < 300; ++number)
            expected[static_cast<std::size_t>(number)] = number;
        EXPECT_EQ(delivered.numbers, expected) << "on " << threads << " threads";
        EXPECT_LE(mostEncoding.load(), 25u);
        if (threads > 1) {
            EXPECT_GT(mostEncoding.load(), 3u) << "the frames were never encoded at once";
        }
    }
}

// Pools one after another borrow the process's encoder threads, which outlive them, and two at
// once have threads enough for both: no pool makes threads of its own.
TEST(FramePool, PoolsBorrowTheProcessesThreadsWhichOutliveThem) {
    const auto runPool = [](unsigned threads, int frames) {
        Delivered delivered;
        std::atomic<std::uint64_t> encoding = 0;
        std::atomic<std::uint64_t> mostEncoding = 0;
        FramePool pool(delivered.deliver(), {4, 1000, 1}, threads);
        for (int number = 0; number < frames; ++number)
            EXPECT_TRUE(
                pool.submit(std::make_unique<NumberedJob>(number, 1, encoding, mostEncoding), 1));
        EXPECT_TRUE(pool.drain());
        return delivered.numbers.size();
    };
    EncoderThreads& threads = EncoderThreads::shared();
    EXPECT_EQ(runPool(4, 20), 20u);
    const std::size_t made = threads.count();
    EXPECT_GE(made, 4u);
    for (int round = 0; round < 20; ++round)
        EXPECT_EQ(runPool(4, 20), 20u);
    EXPECT_EQ(threads.count(), made) << "a pool made threads of its own";
    {
        Delivered delivered;
        FramePool first(delivered.deliver(), {4, 1000, 1}, 4);
        EXPECT_EQ(runPool(4, 20), 20u) << "a second pool beside the first had no threads";
    }
    EXPECT_LE(threads.count(), std::max<std::size_t>(made, 8));
}

// A delivery that fails stops the pool: the next submits and the drain say so, with the reason,
// and nothing after the failed frame is delivered.
TEST(FramePool, AFailedDeliveryOrEncodingStopsThePoolWithItsReason) {
    for (const auto& [encodingFails, threads] :
         {std::pair{false, 4u}, std::pair{true, 4u}, std::pair{false, 0u}, std::pair{true, 0u}}) {
        Delivered delivered;
        delivered.refuseFrom = encodingFails ? 1 << 30 : 5;
        std::atomic<std::uint64_t> encoding = 0;
        std::atomic<std::uint64_t> mostEncoding = 0;
        FramePool pool(delivered.deliver(), {4, 1000, 1}, threads);
        bool submitted = true;
        for (int number = 0; submitted && number < 10'000; ++number)
            submitted = pool.submit(std::make_unique<NumberedJob>(number, 1, encoding, mostEncoding,
                                                                  encodingFails && number == 7),
                                    1);
        EXPECT_FALSE(submitted) << "frames were taken after the failure";
        EXPECT_FALSE(pool.drain());
        EXPECT_EQ(pool.problem(),
                  encodingFails ? "frame 7 could not be encoded" : "No space left on device");
        const std::size_t kept = encodingFails ? 7 : 5;
        ASSERT_LE(delivered.numbers.size(), kept);
        for (std::size_t i = 0; i < delivered.numbers.size(); ++i)
            EXPECT_EQ(delivered.numbers[i], static_cast<int>(i));
    }
}

namespace {

// A frame that notes which thread encoded it.
class ThreadNotingJob final : public FramePool::Job {
public:
    ThreadNotingJob(std::mutex& lock, std::vector<std::thread::id>& threads)
        : lock(lock)
        , threads(threads) {}

    bool encode(std::vector<std::uint8_t>& bytes, std::string&) override {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        const std::lock_guard guard(lock);
        threads.push_back(std::this_thread::get_id());
        bytes.assign(1, 0);
        return true;
    }

private:
    std::mutex& lock;
    std::vector<std::thread::id>& threads;
};

} // namespace

// Heavy frames go only to the threads that may take them, light ones to any: however many heavy
// frames wait, they are encoded on no more threads than allowed, and every frame is encoded.
TEST(FramePool, HeavyFramesGoOnlyToTheirFewThreads) {
    std::mutex lock;
    std::vector<std::thread::id> heavyThreads;
    std::vector<std::thread::id> lightThreads;
    {
        FramePool pool([](const std::vector<std::uint8_t>&, std::string&) { return true; },
                       {1000, 10, 2}, 6);
        for (int number = 0; number < 120; ++number) {
            const bool heavy = number % 2 == 0;
            ASSERT_TRUE(pool.submit(
                std::make_unique<ThreadNotingJob>(lock, heavy ? heavyThreads : lightThreads),
                heavy ? 10 : 1));
        }
        ASSERT_TRUE(pool.drain());
    }
    const auto distinct = [](std::vector<std::thread::id> ids) {
        std::ranges::sort(ids);
        return std::ranges::distance(ids.begin(), std::unique(ids.begin(), ids.end()));
    };
    EXPECT_EQ(heavyThreads.size(), 60u);
    EXPECT_EQ(lightThreads.size(), 60u);
    EXPECT_LE(distinct(heavyThreads), 2);
}

// A pool torn down with frames still queued drops them: it ends at once, without delivering
// anything after its end, and what it delivered before is the first frames, in order.
TEST(FramePool, APoolTornDownWithFramesQueuedDropsThemAndDeliversNoMore) {
    Delivered delivered;
    std::atomic<std::uint64_t> encoding = 0;
    std::atomic<std::uint64_t> mostEncoding = 0;
    {
        FramePool pool(delivered.deliver(), {1000, 1000, 1}, 2);
        for (int number = 0; number < 200; ++number)
            ASSERT_TRUE(
                pool.submit(std::make_unique<NumberedJob>(number, 1, encoding, mostEncoding), 1));
    }
    const std::vector<int> atTheEnd = delivered.numbers;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(delivered.numbers, atTheEnd) << "a frame was delivered after the pool ended";
    ASSERT_LE(atTheEnd.size(), 200u);
    for (std::size_t i = 0; i < atTheEnd.size(); ++i)
        EXPECT_EQ(atTheEnd[i], static_cast<int>(i));
    EXPECT_EQ(encoding.load(), 0u) << "a frame was still being encoded after the pool ended";
}
