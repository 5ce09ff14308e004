#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct GifFileType;

// A GIF that giflib writes into memory: the screen's size and palette, then whatever is put
// through gif(). A frame encoded in a stream of its own is the same bytes as in the whole file,
// as each image is an LZW stream of its own.
class GifStream final {
public:
    // The palette holds 256 colours at most, as 0xFFRRGGBB words. Writing stops, and giflib
    // fails, once what follows the screen's description and palette would pass limit bytes.
    GifStream(int width, int height, const std::vector<std::uint32_t>& palette,
              std::size_t limit = SIZE_MAX);
    ~GifStream();
    GifStream(const GifStream&) = delete;
    GifStream& operator=(const GifStream&) = delete;

    // The colour bits of a palette of this many entries, at least 1: its table has 2^bits.
    static int bitsFor(std::size_t colours);

    // Null when the stream could not be begun; problem() says why.
    GifFileType* gif() const { return file; }
    // Makes the codes of the images put from now on as narrow as entries up to largest allow.
    void setCodeSizeFor(std::uint8_t largest);
    // Where what follows the screen's description and palette begins.
    std::size_t screenEnd() const { return afterScreen; }
    // Ends the stream: the bytes from the offset given on, without giflib's trailer. False, with
    // problem() set, when giflib failed.
    bool take(std::size_t from, std::vector<std::uint8_t>& bytes);
    const std::string& problem() const { return reason; }
    // Whether giflib failed because the stream came to its limit.
    bool overLimit() const { return pastLimit; }

private:
    static int output(GifFileType* gif, const std::uint8_t* bytes, int count);

    std::vector<std::uint8_t> written;
    GifFileType* file = nullptr;
    std::size_t afterScreen = 0;
    std::size_t limit;
    bool pastLimit = false;
    std::string reason;
};
