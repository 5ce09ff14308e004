#include "record/webp/webp_animation.h"

#include "record/webp/little_endian.h"
#include "record/webp/webp_frame.h"

#include <utility>

namespace {

constexpr std::int64_t nsPerMs = 1'000'000;
constexpr std::uint64_t riffSizeOffset = 4;
constexpr std::uint64_t flagsOffset = 20;
constexpr std::uint8_t animationFlag = 0x02;
constexpr std::uint8_t alphaFlag = 0x10;

} // namespace

WebpAnimation::WebpAnimation(AnimationOutput& output, int width, int height, int scale, Pace pace,
                             std::uint32_t background)
    : PooledAnimation(output, width, height, scale, pace,
                      {nsPerMs, shortestFrameMs, shortestLastFrameMs},
                      pace == Pace::simulated ? simulatedLargeFrameThreads : largeFrameThreads)
    , background(background) {}

// The frames being encoded note in usesAlpha whether they use it.
WebpAnimation::~WebpAnimation() {
    stopEncoding();
}

// RIFF, whose size is filled in at the end; VP8X, an animation of the canvas' size, whose alpha
// flag is set at the end if a frame uses it; ANIM, looping forever on the background, whose
// bytes are blue, green, red and alpha, the word's in little-endian order.
bool WebpAnimation::header(std::vector<std::uint8_t>& bytes) const {
    appendTag(bytes, "RIFF");
    appendLittleEndian(bytes, 0, 4);
    appendTag(bytes, "WEBP");
    appendTag(bytes, "VP8X");
    appendLittleEndian(bytes, 10, 4);
    appendLittleEndian(bytes, animationFlag, 4);
    appendLittleEndian(bytes, static_cast<std::uint64_t>(width() * scale() - 1), 3);
    appendLittleEndian(bytes, static_cast<std::uint64_t>(height() * scale() - 1), 3);
    appendTag(bytes, "ANIM");
    appendLittleEndian(bytes, 6, 4);
    appendLittleEndian(bytes, background | 0xFF000000, 4);
    appendLittleEndian(bytes, 0, 2);
    return true;
}

std::unique_ptr<FramePool::Job> WebpAnimation::jobFor(FrameChange change) const {
    return std::make_unique<WebpFrame>(scale(), std::move(change), usesAlpha);
}

DirtyBox WebpAnimation::frameBox(const DirtyBox& changed) const {
    return WebpFrame::evenBox(changed, scale());
}

bool WebpAnimation::end() {
    std::vector<std::uint8_t> size;
    appendLittleEndian(size, bytesWritten() - 8, 4);
    const std::uint8_t flags = animationFlag | (usesAlpha ? alphaFlag : 0);
    return rewrite(riffSizeOffset, size.data(), size.size()) && rewrite(flagsOffset, &flags, 1);
}
