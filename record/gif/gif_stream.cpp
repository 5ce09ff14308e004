#include "record/gif/gif_stream.h"

#include <gif_lib.h>
#include <utility>

namespace {

// The colour bits of a palette of this many entries, at least 1.
int bitsFor(std::size_t colours) {
    int bits = 1;
    while ((std::size_t{1} << bits) < colours)
        ++bits;
    return bits;
}

} // namespace

GifStream::GifStream(int width, int height, const std::vector<std::uint32_t>& palette) {
    int error = 0;
    file = EGifOpen(this, &GifStream::output, &error);
    if (!file) {
        reason = GifErrorString(error);
        return;
    }
    EGifSetGifVersion(file, true);
    const int bits = bitsFor(palette.size());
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

GifStream::~GifStream() {
    if (file) EGifCloseFile(file, nullptr);
}

int GifStream::output(GifFileType* gif, const std::uint8_t* bytes, int count) {
    auto& self = *static_cast<GifStream*>(gif->UserData);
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
    written.pop_back(); // the trailer
    bytes.assign(written.begin() + static_cast<std::ptrdiff_t>(from), written.end());
    return true;
}
