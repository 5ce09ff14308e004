#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The LZW codes of one GIF image, packed into bytes as the image's data blocks hold them. They
// begin without a clear code, which a decoder's table at the start of an image does not need
// (a code's worth of bits in every frame, where most frames are a few bytes).
class GifCodes final {
public:
    // What happens once the code table is full: a clear code empties it to be learnt again, as
    // giflib does, or the clear is deferred and the full table serves to the end of the image.
    enum class FullTable { cleared, deferredClear };

    // Pixels are entries below 2^codeSize, 2 to 8 bits; past limit bytes, add() refuses more.
    // Given the pixels of the whole image, a cleared table's codes are made alongside with the
    // clear deferred from the first time the table fills near the end of the image.
    GifCodes(int codeSize, FullTable full, std::size_t limit = SIZE_MAX, std::size_t pixels = 0);

    // Codes the pixels that follow those added before; false once the bytes pass the limit.
    bool add(const std::uint8_t* pixels, std::size_t count);
    // The same for pixels each of which may be written as itself or as the other given for it:
    // whichever goes on with the string, looking a pixel ahead or not.
    bool addEither(const std::uint8_t* pixels, const std::uint8_t* others, std::size_t count,
                   bool lookingAhead);
    // Ends the image: the last code and the end code. The packed bytes, or empty past the limit.
    const std::vector<std::uint8_t>& finish();
    // Whether the table was ever full, so that what happens then made a difference.
    bool filled() const { return everFull; }
    // After finish(), the codes with the clear deferred from the first time the table filled
    // near the end; empty where it never did, or past the limit.
    const std::vector<std::uint8_t>& deferredClearNearTheEnd() const;

private:
    static constexpr int largestCodeBits = 12;
    // The first code the table never holds: the table stops at 4094, as giflib's does.
    static constexpr int tableEnd = (1 << largestCodeBits) - 1;
    static constexpr std::uint16_t noCode = 0;
    static constexpr std::uint64_t codesNearTheEnd = 3000;
    // The strings' recent length moves a sixteenth of the way to each new one, in 256ths.
    static constexpr int lengthShift = 4;
    static constexpr int lengthUnit = 256;

    template <bool either, bool lookingAhead>
    bool code(const std::uint8_t* pixels, const std::uint8_t* others, std::size_t count);
    // Codes the pixels here and in the codes that defer the clear, from where they parted.
    template <bool either, bool lookingAhead>
    bool codeBoth(const std::uint8_t* pixels, const std::uint8_t* others, std::size_t count);
    // Whether the string of the code goes on with either pixel.
    bool goesOn(int code, std::uint8_t pixel, std::uint8_t other) const;
    // Ends the current string: writes its code and learns it followed by the pixel after it.
    void endString(std::uint8_t after);
    // Whether what is left of the image is near its end.
    bool nearTheEnd() const;
    void put(int code);
    void restart();

    int codeSize;
    FullTable full;
    int clearCode;
    int endCode;
    int nextCode = 0;
    int codeBits = 0;
    int current = -1;
    std::size_t limit;
    std::size_t pixels;
    // The pixels coded so far, those of the current string, and the strings' recent length.
    std::size_t added = 0;
    std::size_t stringLength = 0;
    std::uint64_t recentLength = lengthUnit;
    bool everFull = false;
    // The codes that defer the clear, once they part from these, and the pixels added then.
    std::vector<GifCodes> deferring;
    std::size_t partedAt = 0;
    // next[code << codeSize | pixel]: the code of the string code + pixel, or noCode.
    std::vector<std::uint16_t> next;
    std::vector<std::uint8_t> packed;
    std::uint32_t bitBuffer = 0;
    int bitsHeld = 0;
    bool over = false;
};
