/*
 * Decodes a GIF from memory in the constructor and answers the queries from the structures giflib
 * filled. giflib pulls its input through read, which finds the object by the user data pointer and
 * moves a shared position along. A failed decode leaves file null: frames, width, height and
 * totalDelay then give 0 and loops gives false, while the queries about a frame, the palette or a
 * picture need a decoded file. pictureAfter replays the frames onto a blank screen, and replayed
 * asks it for the last one.
 */
#include "support/gif_reader.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>

GifReader::GifReader(const std::vector<std::uint8_t>& bytes)
    : source(bytes) {
    int error = 0;
    file = DGifOpen(this, &GifReader::read, &error);
    if (file && DGifSlurp(file) != GIF_OK) {
        // A decode that stops partway is dropped whole, so the queries never report half-read
        // frames.
        DGifCloseFile(file, &error);
        file = nullptr;
    }
}

GifReader::~GifReader() {
    if (file) DGifCloseFile(file, nullptr);
}

int GifReader::read(GifFileType* gif, unsigned char* into, int count) {
    auto& self = *static_cast<GifReader*>(gif->UserData);
    const int left = static_cast<int>(self.source.size() - self.at);
    // Handing back fewer bytes than asked tells giflib the data has ended: with 10 left and 255
    // wanted it gets 10, then 0.
    const int taken = std::min(count, left);
    std::memcpy(into, self.source.data() + self.at, static_cast<std::size_t>(taken));
    self.at += static_cast<std::size_t>(taken);
    return taken;
}

int GifReader::frames() const {
    return file ? file->ImageCount : 0;
}

int GifReader::delayOf(int frame) const {
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(file, frame, &control);
    return control.DelayTime;
}

int GifReader::totalDelay() const {
    int total = 0;
    for (int i = 0; i < frames(); ++i)
        total += delayOf(i);
    return total;
}

namespace {

// Packs each entry as an opaque word, so 0x12, 0x34, 0x56 becomes 0xFF123456. A word's index is
// its palette entry.
std::vector<std::uint32_t> wordsOf(const ColorMapObject& map) {
    std::vector<std::uint32_t> words;
    for (int i = 0; i < map.ColorCount; ++i)
        words.push_back(0xFF000000u | static_cast<std::uint32_t>(map.Colors[i].Red) << 16 |
                        static_cast<std::uint32_t>(map.Colors[i].Green) << 8 | map.Colors[i].Blue);
    return words;
}

} // namespace

std::vector<std::uint32_t> GifReader::palette() const {
    return wordsOf(*file->SColorMap);
}

bool GifReader::hasOwnTable(int frame) const {
    return file->SavedImages[frame].ImageDesc.ColorMap != nullptr;
}

// giflib keeps the extensions that come before an image with that image.
bool GifReader::loops() const {
    if (frames() == 0) return false;
    const SavedImage& first = file->SavedImages[0];
    for (int i = 0; i < first.ExtensionBlockCount; ++i) {
        const ExtensionBlock& block = first.ExtensionBlocks[i];
        if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
            std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0)
            return true;
    }
    return false;
}

std::vector<std::uint32_t> GifReader::replayed() const {
    return pictureAfter(frames() - 1);
}

int GifReader::transparentOf(int frame) const {
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    DGifSavedExtensionToGCB(file, frame, &control);
    return control.TransparentColor;
}

int GifReader::disposalOf(int frame) const {
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    DGifSavedExtensionToGCB(file, frame, &control);
    return control.DisposalMode;
}

int GifReader::pixelsOf(int frame) const {
    const GifImageDesc& at = file->SavedImages[frame].ImageDesc;
    return at.Width * at.Height;
}

int GifReader::largestEntryOf(int frame) const {
    const SavedImage& image = file->SavedImages[frame];
    // RasterBits holds one byte per pixel. The frame needs at least one pixel, as the maximum is
    // dereferenced.
    const auto count = static_cast<std::size_t>(image.ImageDesc.Width * image.ImageDesc.Height);
    return *std::max_element(image.RasterBits, image.RasterBits + count);
}

std::vector<std::uint32_t> GifReader::pictureAfter(int last) const {
    // The screen starts as 0, which no palette colour equals, since those have 0xFF in the top
    // byte.
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(file->SWidth * file->SHeight), 0);
    // As a player shows the frames: a transparent pixel leaves what was there, and a frame is
    // disposed of as its control block says once its time is up.
    for (int i = 0; i <= last; ++i) {
        const SavedImage& image = file->SavedImages[i];
        const GifImageDesc& at = image.ImageDesc;
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        DGifSavedExtensionToGCB(file, i, &control);
        const std::vector<std::uint32_t> colours =
            wordsOf(at.ColorMap ? *at.ColorMap : *file->SColorMap);
        // Saved before drawing, because DISPOSE_PREVIOUS brings back the screen as it was without
        // this frame.
        const std::vector<std::uint32_t> before = screen;
        for (int y = 0; y < at.Height; ++y)
            for (int x = 0; x < at.Width; ++x) {
                // The raster is indexed by the frame's own width, the screen by the offset
                // position: on a screen 10 wide, pixel (1, 1) of a frame at left 3, top 2 lands at
                // 3 * 10 + 4 = 34.
                const int entry = image.RasterBits[y * at.Width + x];
                if (entry == control.TransparentColor) continue;
                // An entry past the frame's table shows as no colour of the palette would.
                screen[static_cast<std::size_t>((at.Top + y) * file->SWidth + at.Left + x)] =
                    static_cast<std::size_t>(entry) < colours.size()
                        ? colours[static_cast<std::size_t>(entry)]
                        : 0x00BADBAD;
            }
        // The last frame wanted is still on show, so its disposal must not run.
        if (i == last) break;
        if (control.DisposalMode == DISPOSE_PREVIOUS) screen = before;
        // Only the frame's rectangle is cleared, and to 0 rather than to the file's background
        // colour.
        if (control.DisposalMode == DISPOSE_BACKGROUND)
            for (int y = 0; y < at.Height; ++y)
                std::fill_n(screen.begin() + (at.Top + y) * file->SWidth + at.Left, at.Width, 0u);
    }
    return screen;
}

int GifReader::width() const {
    return file ? file->SWidth : 0;
}

int GifReader::height() const {
    return file ? file->SHeight : 0;
}
