#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A RIFF file's pieces: four-letter tags and numbers of a few bytes, least significant first.

inline void appendTag(std::vector<std::uint8_t>& bytes, const char (&tag)[5]) {
    for (std::size_t i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(tag[i]));
}

inline void appendLittleEndian(std::vector<std::uint8_t>& bytes, std::uint64_t value,
                               std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
