#include "record/gif/gif_codes.h"
#include "record/gif/gif_stream.h"
#include "support/gif_reader.h"

#include <cstdint>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

constexpr int width = 400;
constexpr int height = 300;

// A GIF of one image whose data are the codes, as giflib's decoder reads it back.
std::vector<std::uint8_t> imageOf(const std::vector<std::uint8_t>& codes, int codeSize) {
    std::vector<std::uint32_t> palette;
    for (std::uint32_t i = 0; i < (1u << codeSize); ++i)
        palette.push_back(0xFF000000 | i);
    GifStream stream(width, height, palette, codeSize);
    stream.setCodeSize(codeSize);
    EXPECT_EQ(EGifPutImageDesc(stream.gif(), 0, 0, width, height, false, nullptr), GIF_OK);
    EXPECT_TRUE(stream.putCodes(codes));
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(stream.take(0, bytes));
    bytes.push_back(';');
    return bytes;
}

// The entries giflib decodes from the codes, in order.
std::vector<std::uint8_t> decoded(const std::vector<std::uint8_t>& codes, int codeSize) {
    const std::vector<std::uint8_t> bytes = imageOf(codes, codeSize);
    GifReader reader(bytes);
    if (!reader.gif() || reader.frames() != 1) return {};
    const SavedImage& image = reader.gif()->SavedImages[0];
    return {image.RasterBits, image.RasterBits + width * height};
}

// Pictures that fill the table: noise; a random tile over and over, which a full table goes on
// fitting; and one tile for the first half and another for the second, which it no longer fits.
std::vector<std::vector<std::uint8_t>> picturesOf(int codeSize) {
    std::mt19937 random(static_cast<unsigned>(codeSize));
    const int entries = 1 << codeSize;
    constexpr std::size_t tile = 1500;
    std::vector<std::uint8_t> first(tile), second(tile);
    for (std::size_t at = 0; at < tile; ++at) {
        first[at] = static_cast<std::uint8_t>(random() % entries);
        second[at] = static_cast<std::uint8_t>(random() % entries);
    }
    std::vector<std::uint8_t> noise(width * height), tiles(width * height), halves(width * height);
    for (std::size_t at = 0; at < noise.size(); ++at) {
        noise[at] = static_cast<std::uint8_t>(random() % entries);
        tiles[at] = first[at % tile];
        halves[at] = at < halves.size() / 2 ? first[at % tile] : second[at % tile];
    }
    return {noise, tiles, halves};
}

// The codes of the pixels, and those with the table kept from the first time it fills near the
// end where the codes were told the image's size.
std::vector<std::uint8_t> codesOf(const std::vector<std::uint8_t>& pixels, int codeSize,
                                  GifCodes::FullTable full,
                                  std::vector<std::uint8_t>* nearTheEnd = nullptr) {
    GifCodes codes(codeSize, full, SIZE_MAX, nearTheEnd ? pixels.size() : 0);
    // In rows, as the frames add them.
    for (std::size_t at = 0; at < pixels.size(); at += width)
        EXPECT_TRUE(codes.add(pixels.data() + at, width));
    std::vector<std::uint8_t> packed = codes.finish();
    if (nearTheEnd) *nearTheEnd = codes.deferredClearNearTheEnd();
    return packed;
}

} // namespace

// Every code size, the table emptied, kept once full, or kept once full near the end: giflib
// decodes the pixels given.
TEST(GifCodes, GiflibDecodesEveryPictureWhetherTheFullTableIsEmptiedOrKept) {
    int deferredClearNearTheEnd = 0;
    for (int codeSize = 2; codeSize <= 8; ++codeSize)
        for (const auto full : {GifCodes::FullTable::cleared, GifCodes::FullTable::deferredClear}) {
            int picture = 0;
            for (const std::vector<std::uint8_t>& pixels : picturesOf(codeSize)) {
                std::vector<std::uint8_t> nearTheEnd;
                EXPECT_EQ(decoded(codesOf(pixels, codeSize, full, &nearTheEnd), codeSize), pixels)
                    << "code size " << codeSize << ", picture " << picture << ", table "
                    << (full == GifCodes::FullTable::deferredClear ? "kept" : "emptied");
                if (!nearTheEnd.empty()) {
                    ++deferredClearNearTheEnd;
                    EXPECT_EQ(decoded(nearTheEnd, codeSize), pixels)
                        << "code size " << codeSize << ", picture " << picture
                        << ", table kept near the end";
                    EXPECT_NE(nearTheEnd, codesOf(pixels, codeSize, full));
                }
                ++picture;
            }
        }
    EXPECT_GT(deferredClearNearTheEnd, 5) << "too few pictures fill the table near their end";
}

// A kept table pays on a picture that goes on as it began and costs on one that changes: each
// way is the smaller somewhere, which is why a frame tries both.
TEST(GifCodes, AKeptTablePaysWhereThePictureGoesOnAsItBegan) {
    const auto pictures = picturesOf(4);
    const auto sizeOf = [](const std::vector<std::uint8_t>& pixels, GifCodes::FullTable full) {
        return codesOf(pixels, 4, full).size();
    };
    EXPECT_LT(sizeOf(pictures[1], GifCodes::FullTable::deferredClear),
              sizeOf(pictures[1], GifCodes::FullTable::cleared));
    EXPECT_LT(sizeOf(pictures[2], GifCodes::FullTable::cleared),
              sizeOf(pictures[2], GifCodes::FullTable::deferredClear));
}

// Where a pixel may be written either way, each decoded pixel is one of the two it was given,
// with and without looking ahead.
TEST(GifCodes, APixelFreeToBeEitherDecodesAsOneOfItsTwo) {
    int deferredClearNearTheEnd = 0;
    for (const int codeSize : {2, 5, 8})
        for (const bool lookingAhead : {false, true}) {
            std::mt19937 random(static_cast<unsigned>(codeSize));
            std::vector<std::uint8_t> pixels(width * height), others(width * height);
            for (std::size_t at = 0; at < pixels.size(); ++at) {
                const bool free = random() % 4 != 0;
                pixels[at] = static_cast<std::uint8_t>(free ? 1 : random() % 3);
                others[at] = free ? static_cast<std::uint8_t>(at / 7 % 3) : pixels[at];
            }
            GifCodes codes(codeSize, GifCodes::FullTable::cleared, SIZE_MAX, pixels.size());
            for (std::size_t at = 0; at < pixels.size(); at += width)
                ASSERT_TRUE(
                    codes.addEither(pixels.data() + at, others.data() + at, width, lookingAhead));
            const std::vector<std::uint8_t> either = codes.finish();
            deferredClearNearTheEnd += !codes.deferredClearNearTheEnd().empty();
            for (const auto* made : {&either, &codes.deferredClearNearTheEnd()}) {
                if (made->empty()) continue;
                const std::vector<std::uint8_t> shown = decoded(*made, codeSize);
                ASSERT_EQ(shown.size(), pixels.size());
                std::size_t wrong = 0;
                for (std::size_t at = 0; at < shown.size(); ++at)
                    wrong += shown[at] != pixels[at] && shown[at] != others[at];
                EXPECT_EQ(wrong, 0u) << "code size " << codeSize
                                     << (made == &either ? "" : ", table kept near the end");
            }
        }
    EXPECT_GT(deferredClearNearTheEnd, 0);
}

// Codes stop once they pass their limit: add() says so, and the image ends with nothing.
TEST(GifCodes, CodesPastTheirLimitEndEmpty) {
    const std::vector<std::uint8_t> noise = picturesOf(8)[0];
    GifCodes codes(8, GifCodes::FullTable::deferredClear, 1000);
    EXPECT_FALSE(codes.add(noise.data(), noise.size()));
    EXPECT_TRUE(codes.finish().empty());
    GifCodes roomy(8, GifCodes::FullTable::deferredClear, 1'000'000);
    EXPECT_TRUE(roomy.add(noise.data(), noise.size()));
    EXPECT_FALSE(roomy.finish().empty());
}
