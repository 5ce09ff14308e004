// Any sequence of clock readings, forward, still or backward, at any speed and frame interval:
// the schedule never sleeps a negative time, runs a bounded number of passes a turn, and shows
// its frames in order.
#include "design/frame_rate.h"
#include "design/speeds.h"
#include "fuzz/fuzz_check.h"
#include "walk/frame_schedule.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

const std::uint8_t* input = nullptr;
std::size_t left = 0;
std::int64_t now = 0;

// The next reading: the clock moved on by a step the input gives, now and then back.
std::int64_t reading() {
    if (left >= 2) {
        std::int16_t step = 0;
        std::memcpy(&step, input, 2);
        input += 2;
        left -= 2;
        now += static_cast<std::int64_t>(step) * 50'000;
    }
    return now;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const int rate = speeds[data[0] % speeds.size()].passesPerSecond;
    const std::int64_t interval = 1'000'000 + static_cast<std::int64_t>(data[1]) * 200'000;
    input = data + 2;
    left = size - 2;
    now = 1'000'000'000;
    FrameSchedule schedule(&reading, sixtyAFrameNs);
    schedule.setFrameInterval(interval);
    schedule.start(rate);
    std::int64_t lastDeadline = INT64_MIN;
    for (int turn = 0; turn < 10'000 && left >= 2; ++turn) {
        if (input[0] == 0xFF && left > 2)
            schedule.setPassRate(speeds[input[1] % speeds.size()].passesPerSecond);
        schedule.beginTurn();
        std::int64_t passes = 0;
        while (schedule.anotherPass() && passes <= 1'000'000)
            ++passes;
        // At full speed the clock's readings end a slice; a clock that stands would not, so
        // only a capped speed bounds a turn: a quarter second's passes however late.
        if (schedule.passRate() > 0) FUZZ_CHECK(passes <= schedule.passRate() / 4 + 1);
        if (const auto deadline = schedule.endTurn()) {
            FUZZ_CHECK(*deadline >= lastDeadline);
            lastDeadline = *deadline;
        }
        FUZZ_CHECK(schedule.sleepNs() >= 0);
    }
    return 0;
}
