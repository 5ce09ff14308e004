#pragma once

#include "animation_encoder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// An animation of the 320 x 200 surface at a whole-number scale: each picture it is shown is
// widened, every surface pixel an exact scale x scale block, before the encoder it holds
// writes it. Only the part that changed since the last picture is widened again.
class ScaledAnimation final : public AnimationEncoder {
public:
    // The encoder was made for pictures scale times the surface's size each way.
    ScaledAnimation(std::unique_ptr<AnimationEncoder> scaled, int scale);

    bool start(const std::uint32_t* pixels, std::int64_t timeNs) override;
    bool show(const std::uint32_t* pixels, std::int64_t timeNs) override;
    bool finish(const std::uint32_t* pixels, std::int64_t timeNs) override;

    std::size_t pixelCount() const override { return last.size(); }
    std::uint64_t bytesWritten() const override { return scaled->bytesWritten(); }
    const std::string& error() const override { return scaled->error(); }

private:
    // Widens what changed of the picture into the scaled one.
    const std::uint32_t* widen(const std::uint32_t* pixels);

    std::unique_ptr<AnimationEncoder> scaled;
    int scale;
    std::vector<std::uint32_t> last;
    std::vector<std::uint32_t> picture;
};
