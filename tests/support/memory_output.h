#pragma once

#include "record/encoding/animation_output.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// An animation's bytes kept in memory; it refuses to write once it holds writableBytes, as a full
// disk does.
class MemoryOutput final : public AnimationOutput {
public:
    bool append(const std::uint8_t* data, std::size_t count) override;
    bool overwrite(std::uint64_t offset, const std::uint8_t* data, std::size_t count) override;
    std::string problem() const override { return "No space left on device"; }

    std::vector<std::uint8_t> bytes;
    std::size_t writableBytes = SIZE_MAX;
};

// Records an animation into memory twice: whole, then on a disk that fills up halfway through.
// Returns the second run's reason, or what went wrong when the whole run failed. Record returns
// the animation's error, empty when it succeeded.
std::string reasonOfAFullDisk(const std::function<std::string(MemoryOutput&)>& record);
