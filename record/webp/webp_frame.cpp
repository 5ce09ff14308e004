/*
 * Encodes one frame of an animated WebP: the changed rectangle, scaled up, as a lossless image
 * inside an ANMF chunk. Pixels that did not change can be written either in their colour or as
 * transparent ones that let the canvas show through. encode() estimates which way packs smaller,
 * tries both when the guess is close, and then writes the chunk's header and image. Frames share
 * one flag that records whether a blended one was written.
 */
#include "record/webp/webp_frame.h"

#include "record/encoding/out_of_memory.h"
#include "record/webp/little_endian.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <webp/encode.h>

namespace {

// In lossless mode libwebp takes quality as the effort spent, not as fidelity, so these settings
// change the time and the size but not the pixels.
struct Effort {
    int method;
    float quality;
};

constexpr Effort smallChangeEffort{6, 100};
constexpr Effort largeChangeEffort{4, 50};
constexpr Effort hurriedEffort{0, 0};

constexpr std::uint8_t doNotBlend = 0x02;
// What WebPEncode writes before the VP8L chunk: "RIFF", the size and "WEBP".
constexpr std::size_t riffHeader = 12;
// Five numbers of three bytes (left, top, width, height, duration) and one byte of flags.
constexpr std::size_t frameHeader = 16;
// The duration field has three bytes.
constexpr std::int64_t longestDurationMs = 0xFFFFFF;

// Keeps the bytes libwebp writes.
int keep(const std::uint8_t* data, std::size_t size, const WebPPicture* picture) {
    auto& bytes = *static_cast<std::vector<std::uint8_t>*>(picture->custom_ptr);
    bytes.insert(bytes.end(), data, data + size);
    return 1;
}

} // namespace

WebpFrame::WebpFrame(int scale, FrameChange change, std::atomic<bool>& usesAlpha)
    : scale(scale)
    , change(std::move(change))
    , usesAlpha(usesAlpha) {}

// ANMF stores the left and top halved, so both must be even once scaled. At scale 3 a left of 5
// would give 15, so it moves to 4, which gives 12; an even scale moves nothing. The box only
// grows, and 0 stays 0.
DirtyBox WebpFrame::evenBox(const DirtyBox& box, int scale) {
    return {box.left - (box.left * scale & 1), box.top - (box.top * scale & 1), box.right,
            box.bottom};
}

DirtyBox WebpFrame::rectangle() const {
    const DirtyBox& box = change.box;
    return {box.left * scale, box.top * scale, box.right * scale, box.bottom * scale};
}

std::uint32_t WebpFrame::boxPixel(int column, int row, bool blended) const {
    const auto at = static_cast<std::size_t>(row * (change.box.right - change.box.left) + column);
    const std::uint32_t word = change.now[at];
    // The first frame has no picture before it, so first() is tested ahead of reading one.
    return !blended || change.first() || word != change.before[at] ? word : 0;
}

// Each pixel is read once, blended and not, beside the one before it in its row and the one
// above it, kept from the row before.
WebpFrame::Estimate WebpFrame::estimate() const {
    Estimate estimate;
    if (change.first()) return estimate;
    const auto width = static_cast<std::size_t>(change.box.right - change.box.left);
    const std::uint32_t* now = change.now.data();
    const std::uint32_t* before = change.before.data();
    std::vector<std::uint32_t> blendedAbove(width);
    std::int64_t blendedEdges = 0;
    // An edge is a pair of neighbours that differ, and fewer edges suggest a smaller file. With a
    // row A A B over A C C, blending writes 0 A B, two edges, while the opaque row has one.
    std::int64_t opaqueEdges = 0;
    std::size_t unchanged = 0;
    std::uint32_t unchangedColour = 0;
    bool oneUnchangedColour = true;
    for (std::size_t at = 0; at < change.now.size(); at += width) {
        std::uint32_t blendedLeft = 0;
        for (std::size_t column = 0; column < width; ++column) {
            const std::uint32_t opaque = now[at + column];
            const bool same = opaque == before[at + column];
            const std::uint32_t blended = same ? 0 : opaque;
            if (same) {
                if (unchanged++ == 0) unchangedColour = opaque;
                oneUnchangedColour = oneUnchangedColour && opaque == unchangedColour;
            }
            if (column > 0) {
                blendedEdges += blended != blendedLeft;
                opaqueEdges += opaque != now[at + column - 1];
            }
            if (at > 0) {
                blendedEdges += blended != blendedAbove[column];
                opaqueEdges += opaque != now[at + column - width];
            }
            blendedLeft = blendedAbove[column] = blended;
        }
    }
    estimate.anyUnchanged = unchanged > 0;
    estimate.blendedEdges = blendedEdges;
    estimate.opaqueEdges = opaqueEdges;
    // If the unchanged pixels share one colour that no changed pixel has, blending merely swaps
    // that colour for 0 and the pattern stays the same. This needs a second pass, as changed
    // pixels may come before the colour is known.
    for (std::size_t at = 0; estimate.anyUnchanged && oneUnchangedColour && at < change.now.size();
         ++at)
        oneUnchangedColour = now[at] == before[at] || now[at] != unchangedColour;
    estimate.sameEitherWay = estimate.anyUnchanged && oneUnchangedColour;
    return estimate;
}

bool WebpFrame::encodeRectangle(bool blended, std::vector<std::uint8_t>& chunk,
                                std::string& why) const {
    const DirtyBox place = rectangle();
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    WebPPicture picture;
    WebPConfig config;
    if (!WebPPictureInit(&picture) || !WebPConfigInit(&config)) {
        why = "libwebp does not match its headers";
        return false;
    }
    // Set before the allocation, which uses it to choose between ARGB and YUV buffers.
    picture.use_argb = 1;
    picture.width = width;
    picture.height = height;
    if (!WebPPictureAlloc(&picture)) {
        why = outOfMemoryReason();
        return false;
    }
    // Each of the box's rows is written once and copied to the rest of its block's rows.
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = picture.argb + static_cast<std::ptrdiff_t>(y) * picture.argb_stride;
        // Rows that are not the first of their block copy the row above, which is already filled:
        // at scale 3, rows 1 and 2 repeat row 0.
        if (y % scale != 0) {
            std::copy_n(row - picture.argb_stride, width, row);
            continue;
        }
        for (int column = 0; column * scale < width; ++column)
            std::fill_n(row + column * scale, scale, boxPixel(column, y / scale, blended));
    }
    const Effort effort = change.hurried                                      ? hurriedEffort
                          : std::int64_t{width} * height <= smallChangePixels ? smallChangeEffort
                                                                              : largeChangeEffort;
    config.lossless = 1;
    // Keeps libwebp from altering the colour values of transparent pixels.
    config.exact = 1;
    config.method = effort.method;
    config.quality = effort.quality;
    std::vector<std::uint8_t> encoded;
    picture.writer = keep;
    picture.custom_ptr = &encoded;
    const bool ok = WebPEncode(&config, &picture);
    const WebPEncodingError error = picture.error_code;
    WebPPictureFree(&picture);
    if (!ok || encoded.size() <= riffHeader) {
        why = error == VP8_ENC_ERROR_OUT_OF_MEMORY ? outOfMemoryReason()
                                                   : "libwebp could not encode a frame";
        return false;
    }
    chunk.assign(encoded.begin() + riffHeader, encoded.end());
    return true;
}

bool WebpFrame::encode(std::vector<std::uint8_t>& bytes, std::string& why) {
    const DirtyBox place = rectangle();
    const Estimate ways = estimate();
    // On a tie blending is kept, and with nothing unchanged the frame is opaque.
    const bool opaqueLooksSmaller =
        ways.anyUnchanged && !ways.sameEitherWay && ways.opaqueEdges < ways.blendedEdges;
    // Both are tried only if blending has at most half as many edges again: against 100 opaque
    // edges, 140 are tried (280 to 300) but 160 are not (320 to 300).
    const bool bothWays =
        opaqueLooksSmaller && !change.hurried && ways.blendedEdges * 2 <= ways.opaqueEdges * 3;
    bool blended = ways.anyUnchanged && !opaqueLooksSmaller;
    std::vector<std::uint8_t> chunk;
    if (!encodeRectangle(bothWays || blended, chunk, why)) return false;
    if (bothWays) {
        std::vector<std::uint8_t> opaque;
        if (!encodeRectangle(false, opaque, why)) return false;
        blended = chunk.size() <= opaque.size();
        if (!blended) chunk = std::move(opaque);
    }
    // It is only ever set, never cleared, so the order in which frames finish does not matter.
    if (blended) usesAlpha = true;

    bytes.reserve(8 + frameHeader + chunk.size());
    appendTag(bytes, "ANMF");
    appendLittleEndian(bytes, frameHeader + chunk.size(), 4);
    appendLittleEndian(bytes, static_cast<std::uint64_t>(place.left / 2), 3);
    appendLittleEndian(bytes, static_cast<std::uint64_t>(place.top / 2), 3);
    // Sizes are stored less one, so a width of 320 is written as 319.
    appendLittleEndian(bytes, static_cast<std::uint64_t>(place.right - place.left - 1), 3);
    appendLittleEndian(bytes, static_cast<std::uint64_t>(place.bottom - place.top - 1), 3);
    appendLittleEndian(bytes,
                       static_cast<std::uint64_t>(std::clamp<std::int64_t>(
                           change.until - change.since, 1, longestDurationMs)),
                       3);
    // Without the flag the player blends the frame, and transparent pixels keep what the canvas
    // shows.
    bytes.push_back(blended ? 0 : doNotBlend);
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    return true;
}
