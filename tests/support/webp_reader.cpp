/*
 * Decodes an animated WebP in the constructor, copying each composed canvas and its end time into
 * vectors that share the frame index. The decoder is gone once the constructor returns, so the
 * accessors read only these copies.
 */
#include "support/webp_reader.h"

#include <webp/demux.h>

WebpReader::WebpReader(const std::vector<std::uint8_t>& bytes) {
    WebPAnimDecoderOptions options;
    // Fails when the library's version does not match the headers; the file then counts as not
    // decoded.
    if (!WebPAnimDecoderOptionsInit(&options)) return;
    options.color_mode = MODE_BGRA; // in memory, the bytes of a little-endian 0xAARRGGBB word
    const WebPData data{bytes.data(), bytes.size()};
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder) return;
    WebPAnimInfo info;
    if (WebPAnimDecoderGetInfo(decoder, &info)) {
        canvasWidth = static_cast<int>(info.canvas_width);
        canvasHeight = static_cast<int>(info.canvas_height);
        loops = static_cast<int>(info.loop_count);
        backgroundColour =
            WebPDemuxGetI(WebPAnimDecoderGetDemuxer(decoder), WEBP_FF_BACKGROUND_COLOR);
        decoded = true;
        while (WebPAnimDecoderHasMoreFrames(decoder)) {
            std::uint8_t* canvas = nullptr;
            int end = 0;
            if (!WebPAnimDecoderGetNext(decoder, &canvas, &end)) {
                // A broken frame makes the file invalid, though the pictures before it stay in
                // place.
                decoded = false;
                break;
            }
            const auto* words = reinterpret_cast<const std::uint32_t*>(canvas);
            // The canvas belongs to the decoder and is overwritten by the next frame, so its
            // pixels are copied.
            pictures.emplace_back(words, words + canvasWidth * canvasHeight);
            ends.push_back(end);
        }
    }
    WebPAnimDecoderDelete(decoder);
}
