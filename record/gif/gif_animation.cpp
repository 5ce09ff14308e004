#include "record/gif/gif_animation.h"

#include "record/gif/gif_stream.h"

#include <algorithm>
#include <array>
#include <gif_lib.h>
#include <utility>

namespace {

constexpr std::int64_t nsPerCs = 10'000'000;

} // namespace

GifAnimation::GifAnimation(AnimationOutput& output, std::vector<std::uint32_t> palette, int width,
                           int height, int scale, std::size_t screenColours, int framesPerSecond,
                           Pace pace)
    : PooledAnimation(output, width, height, scale, pace,
                      {nsPerCs, GifFrame::shortestDelayCs, GifFrame::shortestDelayCs})
    , palette(std::move(palette))
    , index(this->palette)
    , screenBits(GifStream::bitsFor(std::min(screenColours, this->palette.size())))
    , framesPerSecond(std::clamp(framesPerSecond, 1, GifFrame::mostFramesPerSecond)) {}

// The frames being encoded use the palette and its index.
GifAnimation::~GifAnimation() {
    stopEncoding();
}

// The screen, the palette and the NETSCAPE2.0 extension that loops forever.
bool GifAnimation::header(std::vector<std::uint8_t>& bytes) const {
    GifStream stream(width() * scale(), height() * scale(), palette, screenBits);
    const std::array<GifByteType, 3> loop{1, 0, 0};
    GifFileType* gif = stream.gif();
    return gif && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
           EGifPutExtensionBlock(gif, 3, loop.data()) == GIF_OK &&
           EGifPutExtensionTrailer(gif) == GIF_OK && stream.take(0, bytes);
}

std::unique_ptr<FramePool::Job> GifAnimation::jobFor(FrameChange change) const {
    return std::make_unique<GifFrame>(palette, index, screenBits, width(), height(), scale(),
                                      std::move(change), framesPerSecond);
}

bool GifAnimation::end() {
    const std::uint8_t trailer = ';';
    return append(&trailer, 1);
}
