#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ColorMapObject;
struct GifFileType;

// A GIF that giflib writes into memory: the screen's size and palette, then whatever is put
// through gif(). A frame encoded in a stream of its own is the same bytes as in the whole file,
// as each image is an LZW stream of its own.
class GifStream final {
public:
    // The screen's table holds the first 2^bits colours of the palette, 0xFFRRGGBB words (black
    // past its end).
    GifStream(int width, int height, const std::vector<std::uint32_t>& palette, int bits);
    ~GifStream();
    GifStream(const GifStream&) = delete;
    GifStream& operator=(const GifStream&) = delete;

    // The colour bits of a table of this many entries at least, 1 or more: it has 2^bits.
    static int bitsFor(std::size_t colours);
    // A table of the first 2^bits colours of the palette, for giflib; null when out of memory.
    static ColorMapObject* tableOf(const std::vector<std::uint32_t>& palette, int bits);
    // giflib's error as a message says it, with the system's words where memory ran out.
    static std::string reasonOf(int error);

    // Null when the stream could not be begun; problem() says why.
    GifFileType* gif() const { return file; }
    // Makes the images put from now on over the screen's table say codes of this size.
    void setCodeSize(int codeSize);
    // Puts an image's packed LZW codes, after its description, as its data blocks.
    bool putCodes(const std::vector<std::uint8_t>& codes);
    // Where what follows the screen's description and palette begins.
    std::size_t screenEnd() const { return afterScreen; }
    // Ends the stream: the bytes from the offset given on, without giflib's trailer. False, with
    // problem() set, when giflib failed.
    bool take(std::size_t from, std::vector<std::uint8_t>& bytes);
    const std::string& problem() const { return reason; }

private:
    static int output(GifFileType* gif, const std::uint8_t* bytes, int count);

    std::vector<std::uint8_t> written;
    GifFileType* file = nullptr;
    std::size_t afterScreen = 0;
    std::string reason;
};
