#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Where an animation's bytes go: appended as they are made, and a few of them written again at
// the end, when the sizes a container's header holds are known.
class AnimationOutput {
public:
    virtual ~AnimationOutput() = default;

    // Adds the bytes at the end; false when they could not be written.
    virtual bool append(const std::uint8_t* bytes, std::size_t count) = 0;
    // Writes the bytes over those already written from the offset on; false when they could not
    // be written.
    virtual bool overwrite(std::uint64_t offset, const std::uint8_t* bytes, std::size_t count) = 0;
    // Why the last write failed, in the system's words.
    virtual std::string problem() const = 0;
};
