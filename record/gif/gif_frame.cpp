#include "record/gif/gif_frame.h"

#include "record/gif/gif_stream.h"

#include <algorithm>
#include <array>
#include <gif_lib.h>
#include <utility>

GifFrame::GifFrame(const std::vector<std::uint32_t>& palette, const PaletteIndex& index, int width,
                   int height, int scale, FrameChange change)
    : palette(palette)
    , index(index)
    , width(width)
    , height(height)
    , scale(scale)
    , change(std::move(change)) {}

bool GifFrame::encode(std::vector<std::uint8_t>& bytes, std::string& why) {
    GifStream stream(width * scale, height * scale, palette);
    GifFileType* gif = stream.gif();
    if (!gif) {
        why = stream.problem();
        return false;
    }
    const int delay = static_cast<int>(
        std::clamp<std::int64_t>(change.until - change.since, shortestDelayCs, 65535));
    GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay, NO_TRANSPARENT_COLOR};
    std::array<GifByteType, 4> extension{};
    EGifGCBToExtension(&control, extension.data());
    const DirtyBox& box = change.box;
    const int boxWidth = box.right - box.left;
    const int lineWidth = boxWidth * scale;
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension.data()) != GIF_OK ||
        EGifPutImageDesc(gif, box.left * scale, box.top * scale, lineWidth,
                         (box.bottom - box.top) * scale, false, nullptr) != GIF_OK) {
        why = GifErrorString(gif->Error);
        return false;
    }
    std::vector<GifPixelType> line(static_cast<std::size_t>(lineWidth));
    std::uint32_t lastWord = ~change.now.front();
    std::uint8_t lastIndex = 0;
    for (int y = 0; y < box.bottom - box.top; ++y) {
        const std::uint32_t* row = change.now.data() + static_cast<std::ptrdiff_t>(y) * boxWidth;
        for (int x = 0; x < boxWidth; ++x) {
            if (row[x] != lastWord) {
                lastWord = row[x];
                lastIndex = index(lastWord);
            }
            std::fill_n(line.begin() + x * scale, scale, lastIndex);
        }
        for (int copy = 0; copy < scale; ++copy)
            if (EGifPutLine(gif, line.data(), lineWidth) != GIF_OK) {
                why = GifErrorString(gif->Error);
                return false;
            }
    }
    if (stream.take(stream.screenEnd(), bytes)) return true;
    why = stream.problem();
    return false;
}
