/*
 * Turns pictures into GIF frames through giflib. start writes the header, the palette and the loop
 * block; show and finish pass pictures to timing, which calls writeFrame back with a frame and the
 * times between which it shows. writeFrame writes the box that differs from onScreen and copies it
 * there, so that onScreen follows the file. The bytes leave through output, which finds its object
 * in UserData. start must come before show and finish, and finish closes the file.
 */
#include "gif_animation.h"

#include <algorithm>
#include <array>
#include <gif_lib.h>
#include <utility>

namespace {

constexpr std::int64_t nsPerCs = 10'000'000;
constexpr int shortestDelayCs = 2;

// The colour bits of a palette of this many entries, at least 1.
int bitsFor(std::size_t colours) {
    // giflib takes only colour maps whose size is a power of two: 17 colours need 5 bits, a map of
    // 32.
    int bits = 1;
    while ((std::size_t{1} << bits) < colours)
        ++bits;
    return bits;
}

} // namespace

GifAnimation::GifAnimation(Write write, std::vector<std::uint32_t> palette, int width, int height)
    : write(std::move(write))
    , palette(std::move(palette))
    , width(width)
    , height(height)
    , onScreen(static_cast<std::size_t>(width * height))
    , timing(onScreen.size(), nsPerCs, shortestDelayCs, shortestDelayCs,
             [this](const std::vector<std::uint32_t>& frame, std::int64_t since,
                    std::int64_t until) { return writeFrame(frame, until - since); }) {}

GifAnimation::~GifAnimation() {
    // The handle is still set when finish did not take it. Closing writes through output, so it
    // must happen here, while the members still exist.
    if (gif) EGifCloseFile(gif, nullptr);
}

int GifAnimation::output(GifFileType* gif, const std::uint8_t* bytes, int count) {
    auto& self = *static_cast<GifAnimation*>(gif->UserData);
    // Returning fewer bytes than asked tells giflib that the write failed.
    if (!self.write(bytes, static_cast<std::size_t>(count))) return 0;
    self.written += static_cast<std::uint64_t>(count);
    return count;
}

bool GifAnimation::fail(const std::string& what) {
    // The first problem is kept, as later ones may only follow from it.
    if (problem.empty()) problem = what;
    return false;
}

bool GifAnimation::start(const std::uint32_t* pixels, std::int64_t timeNs) {
    int error = 0;
    gif = EGifOpen(this, &GifAnimation::output, &error);
    if (!gif) return fail(GifErrorString(error));
    // The version goes out with the screen descriptor, so it is chosen before that.
    EGifSetGifVersion(gif, true);
    const int bits = bitsFor(palette.size());
    ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
    for (std::size_t i = 0; i < palette.size(); ++i)
        map->Colors[i] = {static_cast<GifByteType>(palette[i] >> 16 & 0xFF),
                          static_cast<GifByteType>(palette[i] >> 8 & 0xFF),
                          static_cast<GifByteType>(palette[i] & 0xFF)};
    const bool described = EGifPutScreenDesc(gif, width, height, bits, 0, map) == GIF_OK;
    // giflib keeps its own copy of the map, so this one can go whether or not the call succeeded.
    GifFreeMapObject(map);
    if (!described) return fail("the file could not be written");
    // NETSCAPE2.0: loop forever.
    const std::array<GifByteType, 3> loop{1, 0, 0};
    // In the 3-byte block, 1 is the block's id and the other two are the loop count, where 0 means
    // endless.
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") != GIF_OK ||
        EGifPutExtensionBlock(gif, 3, loop.data()) != GIF_OK ||
        EGifPutExtensionTrailer(gif) != GIF_OK)
        return fail("the file could not be written");
    std::fill(onScreen.begin(), onScreen.end(), ~pixels[0]); // differs everywhere: a whole frame
    timing.start(pixels, timeNs);
    return true;
}

bool GifAnimation::show(const std::uint32_t* pixels, std::int64_t timeNs) {
    if (!gif) return fail("the animation was not started");
    return timing.show(pixels, timeNs);
}

bool GifAnimation::finish(const std::uint32_t* pixels, std::int64_t timeNs) {
    if (!gif) return fail("the animation was not started");
    if (!timing.finish(pixels, timeNs)) return false;
    int error = 0;
    // Clearing the member first keeps the destructor from closing the handle a second time, even
    // when the close fails.
    GifFileType* closing = std::exchange(gif, nullptr);
    if (EGifCloseFile(closing, &error) != GIF_OK) return fail(GifErrorString(error));
    return true;
}

std::uint8_t GifAnimation::indexOf(std::uint32_t word) const {
    // The top byte takes no part in the comparison, and a colour outside the palette gets index 0.
    const std::uint32_t colour = word & 0xFFFFFF;
    for (std::size_t i = 0; i < palette.size(); ++i)
        if ((palette[i] & 0xFFFFFF) == colour) return static_cast<std::uint8_t>(i);
    return 0;
}

DirtyBox GifAnimation::boxToWrite(const std::vector<std::uint32_t>& frame) const {
    const DirtyBox box = changedBox(frame.data(), onScreen.data(), width, height);
    return box.empty() ? DirtyBox{0, 0, 1, 1} : box;
}

bool GifAnimation::writeFrame(const std::vector<std::uint32_t>& frame, std::int64_t delayCs) {
    // The delay field has 16 bits, so a frame lasts at most 65535 hundredths, about 655 seconds.
    const int delay = static_cast<int>(std::clamp<std::int64_t>(delayCs, shortestDelayCs, 65535));
    // DISPOSE_DO_NOT leaves the earlier pixels standing, which is what lets a frame hold only the
    // changed box.
    GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay, NO_TRANSPARENT_COLOR};
    std::array<GifByteType, 4> extension{};
    EGifGCBToExtension(&control, extension.data());
    const DirtyBox box = boxToWrite(frame);
    const int boxWidth = box.right - box.left;
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension.data()) != GIF_OK ||
        EGifPutImageDesc(gif, box.left, box.top, boxWidth, box.bottom - box.top, false, nullptr) !=
            GIF_OK)
        return fail("the file could not be written");
    std::vector<GifPixelType> line(static_cast<std::size_t>(boxWidth));
    // Pixels have a top byte of 0xFF and this complement has 0, so the first pixel is sure to be
    // looked up. After that a run of one colour costs one search.
    std::uint32_t lastWord = ~frame[0];
    std::uint8_t lastIndex = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        const std::uint32_t* row = frame.data() + y * width + box.left;
        for (int x = 0; x < boxWidth; ++x) {
            if (row[x] != lastWord) {
                lastWord = row[x];
                lastIndex = indexOf(lastWord);
            }
            line[static_cast<std::size_t>(x)] = lastIndex;
        }
        if (EGifPutLine(gif, line.data(), boxWidth) != GIF_OK)
            return fail("the file could not be written");
        std::copy_n(row, boxWidth, onScreen.begin() + y * width + box.left);
    }
    return true;
}
