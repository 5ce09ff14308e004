#pragma once

#include "animation_encoder.h"
#include "changed_box.h"
#include "frame_timing.h"

#include <cstdint>
#include <string>
#include <vector>

struct WebPAnimEncoder;

// A lossless animated WebP, written through libwebp's WebPAnimEncoder: exact colours, looping
// forever, each frame shown from its time in whole milliseconds since the start and the last
// one until the end, so the durations add up to the recorded time. A frame lasts 60 ms at the
// least: each frame costs some 80 bytes however little changed, and at some 17 frames a second
// the file stays well below the GIF of the same walk. libwebp keeps the encoded frames, each only
// the part that changed, and the file is assembled and written at finish; a recording in which
// nothing changed is a still picture.
class WebpAnimation final : public AnimationEncoder {
public:
    // How hard the encoder works: quick enough for the window at full speed, or for the
    // smallest file, where time allows.
    enum class Effort { quick, smallest };

    WebpAnimation(Write write, int width, int height, Effort effort);
    ~WebpAnimation() override;
    WebpAnimation(const WebpAnimation&) = delete;
    WebpAnimation& operator=(const WebpAnimation&) = delete;

    bool start(const std::uint32_t* pixels, std::int64_t timeNs) override;
    bool show(const std::uint32_t* pixels, std::int64_t timeNs) override;
    bool finish(const std::uint32_t* pixels, std::int64_t timeNs) override;

    std::size_t pixelCount() const override { return added.size(); }
    std::uint64_t bytesWritten() const override { return written; }
    const std::string& error() const override { return problem; }

    static constexpr std::int64_t shortestFrameMs = 60;
    // The last frame lasts this long at the least, longer than the 10 ms that players stretch
    // to a tenth of a second.
    static constexpr std::int64_t shortestLastFrameMs = 20;

private:
    // Hands a picture that stands as a frame to the encoder.
    bool add(const std::vector<std::uint32_t>& frame, std::int64_t sinceMs, std::int64_t untilMs);
    bool fail(const std::string& what);

    Write write;
    int width;
    int height;
    Effort effort;
    WebPAnimEncoder* encoder = nullptr;
    // The picture last given to the encoder, and when the frames given so far end.
    std::vector<std::uint32_t> added;
    std::int64_t endMs = 0;
    FrameTiming timing;
    std::uint64_t written = 0;
    std::string problem;
};
