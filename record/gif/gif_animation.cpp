/*
 * Gives the pooled encoder what a GIF needs: the bytes before the first frame, a job for each
 * frame and the closing byte. The header and the frame jobs share the palette, its index and the
 * width of the screen's table, so the three must agree. Fitting the header replaces them all,
 * which has to happen before the header is made and before any job uses them.
 */
#include "record/gif/gif_animation.h"

#include "record/gif/gif_stream.h"

#include <algorithm>
#include <array>
#include <gif_lib.h>
#include <numeric>
#include <string>
#include <utility>

namespace {

constexpr std::int64_t nsPerCs = 10'000'000;

} // namespace

// The index is built from the member, since the parameter has been moved from by then. A
// screenColours beyond the palette's size, such as the default, takes the whole palette.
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
    // The base's destructor would stop the pool too late, after these members are gone.
    stopEncoding();
}

// The screen, the palette and the NETSCAPE2.0 extension that loops forever.
bool GifAnimation::header(std::vector<std::uint8_t>& bytes) const {
    GifStream stream(width() * scale(), height() * scale(), palette, screenBits);
    // Sub-block 1 with a repeat count of 0, low byte first, which players take as forever.
    const std::array<GifByteType, 3> loop{1, 0, 0};
    GifFileType* gif = stream.gif();
    return gif && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
           EGifPutExtensionBlock(gif, 3, loop.data()) == GIF_OK &&
           EGifPutExtensionTrailer(gif) == GIF_OK && stream.take(0, bytes);
}

// A frame's codes are as wide as its largest entry needs, so the colours of the most frames take
// the smallest entries; but the order of the entries also changes what the compression finds.
void GifAnimation::fitHeader(const std::vector<FrameChange>& frames) {
    // Counts frames, not pixels: a colour that fills a frame adds 1, as does a single pixel of it.
    std::vector<std::size_t> framesShowing(palette.size(), 0);
    std::uint64_t pixelsAtScale = 0;
    for (const FrameChange& frame : frames) {
        std::vector<bool> shown(palette.size(), false);
        for (const std::uint32_t pixel : frame.now)
            shown[index(pixel)] = true;
        for (std::size_t entry = 0; entry < shown.size(); ++entry)
            framesShowing[entry] += shown[entry] ? 1 : 0;
        pixelsAtScale += frame.now.size() * static_cast<std::uint64_t>(scale() * scale());
    }
    // The sort is stable, so equal entries keep the palette's order. Counts of 2, 0 and 5 arrange
    // the entries as 2, 0, 1 by frames and as 0, 2, 1 as given.
    const auto arrangedBy = [&](auto before) {
        std::vector<std::size_t> order(palette.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(), before);
        std::vector<std::uint32_t> arranged;
        arranged.reserve(palette.size());
        for (const std::size_t entry : order)
            arranged.push_back(palette[entry]);
        return arranged;
    };
    std::vector<std::uint32_t> byFrames = arrangedBy(
        [&](std::size_t a, std::size_t b) { return framesShowing[a] > framesShowing[b]; });
    std::vector<std::uint32_t> asGiven = arrangedBy([&](std::size_t a, std::size_t b) {
        return (framesShowing[a] > 0) > (framesShowing[b] > 0);
    });
    const auto shownAtAll = static_cast<std::size_t>(std::count_if(
        framesShowing.begin(), framesShowing.end(), [](std::size_t frames) { return frames > 0; }));
    // Set before the trials, which encode with it. It serves either order, as both put the shown
    // colours first.
    screenBits = GifStream::bitsFor(std::max<std::size_t>(shownAtAll, 1));
    // The cheap tests come first, so the trial encodings run only for few pixels and two orders
    // that differ. A tie goes to the order by frames.
    const bool asGivenIsSmaller = pixelsAtScale <= pixelsTryingTheOrders && asGiven != byFrames &&
                                  bytesOfFrames(frames, asGiven) < bytesOfFrames(frames, byFrames);
    palette = asGivenIsSmaller ? std::move(asGiven) : std::move(byFrames);
    // The entries have moved, so the index has to be built again from the new order.
    index = PaletteIndex(palette);
}

std::uint64_t GifAnimation::bytesOfFrames(const std::vector<FrameChange>& frames,
                                          const std::vector<std::uint32_t>& arranged) const {
    const PaletteIndex arrangedIndex(arranged);
    std::uint64_t total = 0;
    std::vector<std::uint8_t> bytes;
    std::string why;
    for (const FrameChange& frame : frames) {
        GifFrame trial(arranged, arrangedIndex, screenBits, width(), height(), scale(), frame,
                       framesPerSecond);
        bytes.clear();
        // A failed trial counts as the largest size, so its order cannot come out smaller.
        if (!trial.encode(bytes, why)) return UINT64_MAX;
        total += bytes.size();
    }
    return total;
}

std::unique_ptr<FramePool::Job> GifAnimation::jobFor(FrameChange change) const {
    return std::make_unique<GifFrame>(palette, index, screenBits, width(), height(), scale(),
                                      std::move(change), framesPerSecond);
}

bool GifAnimation::end() {
    const std::uint8_t trailer = ';';
    return append(&trailer, 1);
}
