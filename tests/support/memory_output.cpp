/*
 * Keeps an animation's bytes in a vector with a size limit, and uses that limit to make a
 * recording fail partway.
 */
#include "support/memory_output.h"

#include <algorithm>

bool MemoryOutput::append(const std::uint8_t* data, std::size_t count) {
    // A write is refused whole: with 90 of 100 bytes used, 10 more fit, but 11 add nothing.
    if (bytes.size() + count > writableBytes) return false;
    bytes.insert(bytes.end(), data, data + count);
    return true;
}

bool MemoryOutput::overwrite(std::uint64_t offset, const std::uint8_t* data, std::size_t count) {
    if (offset + count > bytes.size()) return false;
    std::copy_n(data, count, bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    return true;
}

std::string reasonOfAFullDisk(const std::function<std::string(MemoryOutput&)>& record) {
    MemoryOutput whole;
    if (const std::string failed = record(whole); !failed.empty())
        return "failed on an empty disk: " + failed;
    MemoryOutput half;
    // The first run measures the size: 1000 bytes whole gives the second run 500.
    half.writableBytes = whole.bytes.size() / 2;
    return record(half);
}
