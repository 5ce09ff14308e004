#include "record/gif/gif_stream.h"

#include <algorithm>
#include <gif_lib.h>
#include <utility>

int GifStream::bitsFor(std::size_t colours) {
    int bits = 1;
    while ((std::size_t{1} << bits) < colours)
        ++bits;
    return bits;
}

GifStream::GifStream(int width, int height, const std::vector<std::uint32_t>& palette,
                     std::size_t limit)
    : limit(limit) {
    int error = 0;
    file = EGifOpen(this, &GifStream::output, &error);
    if (!file) {
        reason = GifErrorString(error);
        return;
    }
    EGifSetGifVersion(file, true);
    // Room for one entry more than the palette's, so that a frame that shows every colour of the
    // palette still has one to spare for its transparent pixels.
    const int bits = bitsFor(std::min<std::size_t>(palette.size() + 1, 256));
    ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
    if (!map) {
        reason = "out of memory";
        return;
    }
    for (std::size_t i = 0; i < palette.size(); ++i)
        map->Colors[i] = {static_cast<GifByteType>(palette[i] >> 16 & 0xFF),
                          static_cast<GifByteType>(palette[i] >> 8 & 0xFF),
                          static_cast<GifByteType>(palette[i] & 0xFF)};
    const bool described = EGifPutScreenDesc(file, width, height, bits, 0, map) == GIF_OK;
    GifFreeMapObject(map);
    if (!described) {
        reason = GifErrorString(file->Error);
        EGifCloseFile(std::exchange(file, nullptr), nullptr);
        return;
    }
    afterScreen = written.size();
}

// giflib sizes an image's codes by the bits of the palette it uses, the screen's here: what the
// image's own code size byte then says. The screen's description is written already.
void GifStream::setCodeSizeFor(std::uint8_t largest) {
    if (file && file->SColorMap)
        file->SColorMap->BitsPerPixel = std::max(2, bitsFor(std::size_t{largest} + 1));
}

GifStream::~GifStream() {
    if (file) EGifCloseFile(file, nullptr);
}

int GifStream::output(GifFileType* gif, const std::uint8_t* bytes, int count) {
    auto& self = *static_cast<GifStream*>(gif->UserData);
    const std::size_t after = self.written.size() - self.afterScreen;
    if (self.afterScreen && after + static_cast<std::size_t>(count) > self.limit) {
        self.pastLimit = true;
        return 0;
    }
    self.written.insert(self.written.end(), bytes, bytes + count);
    return count;
}

bool GifStream::take(std::size_t from, std::vector<std::uint8_t>& bytes) {
    if (!file) return false;
    int error = 0;
    if (EGifCloseFile(std::exchange(file, nullptr), &error) != GIF_OK) {
        reason = GifErrorString(error);
        return false;
    }
    // giflib does not see whether its trailer was written.
    if (pastLimit) return false;
    written.pop_back(); // the trailer
    bytes.assign(written.begin() + static_cast<std::ptrdiff_t>(from), written.end());
    return true;
}
