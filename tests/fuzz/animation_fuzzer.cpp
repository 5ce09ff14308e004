// Any animation the walk could give an encoder, and many it could not: a picture of any size up to
// 48 x 48 at a scale of 1 to 3, then changes of any pixels at any times. As a GIF or as a WebP, the
// file decodes with giflib's or libwebp's own decoder to the last picture exactly, block by
// block, and lasts the time recorded.
#include "fuzz/fuzz_check.h"
#include "record/gif/gif_animation.h"
#include "record/webp/webp_animation.h"
#include "support/gif_reader.h"
#include "support/memory_output.h"
#include "support/webp_reader.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr std::int64_t ms = 1'000'000;
const std::vector<std::uint32_t> palette{0xFF000000, 0xFFC0C0C0, 0xFFFF0000, 0xFF00FF00,
                                         0xFF0000FF, 0xFFFFFF00, 0xFF808080, 0xFF800080};

// The picture scale times as large, each pixel a block.
std::vector<std::uint32_t> widened(const std::vector<std::uint32_t>& picture, int width, int height,
                                   int scale) {
    std::vector<std::uint32_t> out(picture.size() * static_cast<std::size_t>(scale * scale));
    for (int y = 0; y < height * scale; ++y)
        for (int x = 0; x < width * scale; ++x)
            out[static_cast<std::size_t>(y * width * scale + x)] =
                picture[static_cast<std::size_t>(y / scale * width + x / scale)];
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const bool gif = data[0] % 2 == 0;
    const int width = 1 + data[1] % 48;
    const int height = 1 + data[2] % 48;
    const int scale = 1 + data[3] % 3;
    MemoryOutput output;
    std::unique_ptr<AnimationEncoder> encoder;
    if (gif)
        // A screen's table of one to all of the colours: frames bring tables of their own.
        encoder = std::make_unique<GifAnimation>(output, palette, width, height, scale,
                                                 1 + data[0] / 2 % palette.size());
    else
        encoder = std::make_unique<WebpAnimation>(output, width, height, scale);
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(width * height), palette[1]);
    std::int64_t now = 0;
    FUZZ_CHECK(encoder->start(picture.data(), now));
    // Each change: a pixel, its colour, and how long after the one before it came.
    for (std::size_t at = 4; at + 4 <= size; at += 4) {
        const int x = data[at] % width;
        const int y = data[at + 1] % height;
        picture[static_cast<std::size_t>(y * width + x)] = palette[data[at + 2] % palette.size()];
        now += static_cast<std::int64_t>(data[at + 3]) * 3 * ms;
        FUZZ_CHECK(encoder->show(picture.data(), now));
    }
    now += 200 * ms;
    FUZZ_CHECK(encoder->finish(picture.data(), now));
    const std::vector<std::uint32_t> expected = widened(picture, width, height, scale);
    if (gif) {
        GifReader decoded(output.bytes);
        FUZZ_CHECK(decoded.gif() != nullptr);
        FUZZ_CHECK(decoded.replayed() == expected);
        FUZZ_CHECK(decoded.totalDelay() == now / (10 * ms));
    } else {
        WebpReader decoded(output.bytes);
        FUZZ_CHECK(decoded.valid());
        FUZZ_CHECK(decoded.pictureAfter(decoded.frames() - 1) == expected);
        FUZZ_CHECK(decoded.endOf(decoded.frames() - 1) == now / ms);
    }
    return 0;
}
