/*
 * Runs giflib's encoder into a byte vector. The constructor opens it, writes the screen
 * description and palette and notes where they end; images then go through gif(), and take()
 * closes the encoder and hands over the bytes from an offset. The encoder handle is null after a
 * failed start or a take(), so it is closed once.
 */
#include "record/gif/gif_stream.h"

#include "record/encoding/out_of_memory.h"

#include <algorithm>
#include <array>
#include <gif_lib.h>
#include <utility>

int GifStream::bitsFor(std::size_t colours) {
    // Starting at 1 gives even a single colour a table of two; 5 colours need 3 bits, 256 need 8.
    int bits = 1;
    while ((std::size_t{1} << bits) < colours)
        ++bits;
    return bits;
}

ColorMapObject* GifStream::tableOf(const std::vector<std::uint32_t>& palette, int bits) {
    // giflib refuses a count that is no power of two, and zeroes the entries when given no
    // colours. The caller frees the map.
    ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
    if (!map) return nullptr;
    const std::size_t shown = std::min(palette.size(), std::size_t{1} << bits);
    for (std::size_t i = 0; i < shown; ++i)
        map->Colors[i] = {static_cast<GifByteType>(palette[i] >> 16 & 0xFF),
                          static_cast<GifByteType>(palette[i] >> 8 & 0xFF),
                          static_cast<GifByteType>(palette[i] & 0xFF)};
    return map;
}

std::string GifStream::reasonOf(int error) {
    return error == E_GIF_ERR_NOT_ENOUGH_MEM ? outOfMemoryReason() : GifErrorString(error);
}

GifStream::GifStream(int width, int height, const std::vector<std::uint32_t>& palette, int bits) {
    int error = 0;
    // giflib keeps this pointer as UserData for output(), so the stream must stay at its address.
    file = EGifOpen(this, &GifStream::output, &error);
    if (!file) {
        reason = reasonOf(error);
        return;
    }
    // Has to precede the screen description, which writes the version out.
    EGifSetGifVersion(file, true);
    ColorMapObject* map = tableOf(palette, bits);
    if (!map) {
        reason = outOfMemoryReason();
        EGifCloseFile(std::exchange(file, nullptr), nullptr);
        return;
    }
    const bool described = EGifPutScreenDesc(file, width, height, bits, 0, map) == GIF_OK;
    GifFreeMapObject(map);
    if (!described) {
        reason = reasonOf(file->Error);
        EGifCloseFile(std::exchange(file, nullptr), nullptr);
        return;
    }
    afterScreen = written.size();
}

// giflib writes an image's code size byte from the bits of the table it uses, the screen's
// here, whose description is written already.
void GifStream::setCodeSize(int codeSize) {
    // Call before EGifPutImageDesc, which writes that byte.
    if (file && file->SColorMap) file->SColorMap->BitsPerPixel = codeSize;
}

// giflib passes codes made elsewhere through as they are, in blocks of up to 255 bytes that
// each begin with their length, and ends them with an empty block.
bool GifStream::putCodes(const std::vector<std::uint8_t>& codes) {
    std::array<GifByteType, 256> block{};
    for (std::size_t at = 0; at < codes.size(); at += 255) {
        const std::size_t length = std::min<std::size_t>(255, codes.size() - at);
        block[0] = static_cast<GifByteType>(length);
        std::copy_n(codes.begin() + static_cast<std::ptrdiff_t>(at), length, block.begin() + 1);
        // 600 bytes go out as blocks of 255, 255 and 90.
        if ((at == 0 ? EGifPutCode(file, 0, block.data()) : EGifPutCodeNext(file, block.data())) !=
            GIF_OK)
            return false;
    }
    return EGifPutCodeNext(file, nullptr) == GIF_OK;
}

GifStream::~GifStream() {
    if (file) EGifCloseFile(file, nullptr);
}

int GifStream::output(GifFileType* gif, const std::uint8_t* bytes, int count) {
    auto& self = *static_cast<GifStream*>(gif->UserData);
    self.written.insert(self.written.end(), bytes, bytes + count);
    // giflib takes any other count for a failed write.
    return count;
}

bool GifStream::take(std::size_t from, std::vector<std::uint8_t>& bytes) {
    if (!file) return false;
    int error = 0;
    // Closing writes the trailer, so it comes before the bytes are taken.
    if (EGifCloseFile(std::exchange(file, nullptr), &error) != GIF_OK) {
        reason = reasonOf(error);
        return false;
    }
    written.pop_back(); // the trailer
    bytes.assign(written.begin() + static_cast<std::ptrdiff_t>(from), written.end());
    return true;
}
