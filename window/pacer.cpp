#include "pacer.h"

namespace {

constexpr std::int64_t nsPerSecond = 1'000'000'000;

} // namespace

void Pacer::start(int passesPerSecond, std::int64_t from) {
    rate = passesPerSecond;
    origin = from;
    run = 0;
}

std::int64_t Pacer::passesFor(std::int64_t deadline) {
    if (deadline <= origin) return 0;
    const std::int64_t elapsed = deadline - origin;
    // Split into whole seconds and the rest, so that the product cannot overflow.
    const std::int64_t total = rate * (elapsed / nsPerSecond) +
                               (rate * (elapsed % nsPerSecond) + nsPerSecond - 1) / nsPerSecond;
    const std::int64_t due = total - run;
    run = total;
    return due;
}
