#include "record/webp/webp_frame.h"

#include "record/encoding/out_of_memory.h"
#include "record/webp/little_endian.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <webp/encode.h>

namespace {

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
constexpr std::size_t frameHeader = 16;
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

DirtyBox WebpFrame::rectangle() const {
    const DirtyBox& box = change.box;
    return {box.left * scale & ~1, box.top * scale & ~1, box.right * scale, box.bottom * scale};
}

std::uint32_t WebpFrame::pixelAt(int x, int y) const {
    const DirtyBox& box = change.box;
    const int column = x / scale - box.left;
    const int row = y / scale - box.top;
    // An even offset may take in a column or a row of the block before the box: unchanged.
    if (column < 0 || row < 0) return 0;
    const auto at = static_cast<std::size_t>(row * (box.right - box.left) + column);
    const std::uint32_t word = change.now[at];
    return change.first() || word != change.before[at] ? word : 0;
}

bool WebpFrame::encode(std::vector<std::uint8_t>& bytes, std::string& why) {
    const DirtyBox place = rectangle();
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    WebPPicture picture;
    WebPConfig config;
    if (!WebPPictureInit(&picture) || !WebPConfigInit(&config)) {
        why = "libwebp does not match its headers";
        return false;
    }
    picture.use_argb = 1;
    picture.width = width;
    picture.height = height;
    if (!WebPPictureAlloc(&picture)) {
        why = outOfMemoryReason();
        return false;
    }
    bool transparent = false;
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = picture.argb + static_cast<std::ptrdiff_t>(y) * picture.argb_stride;
        for (int x = 0; x < width; ++x) {
            row[x] = pixelAt(place.left + x, place.top + y);
            transparent |= row[x] == 0;
        }
    }
    const Effort effort = change.hurried                                      ? hurriedEffort
                          : std::int64_t{width} * height <= smallChangePixels ? smallChangeEffort
                                                                              : largeChangeEffort;
    config.lossless = 1;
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
    if (transparent) usesAlpha = true;

    const std::size_t chunk = encoded.size() - riffHeader;
    bytes.reserve(8 + frameHeader + chunk);
    appendTag(bytes, "ANMF");
    appendLittleEndian(bytes, frameHeader + chunk, 4);
    appendLittleEndian(bytes, static_cast<std::uint64_t>(place.left / 2), 3);
    appendLittleEndian(bytes, static_cast<std::uint64_t>(place.top / 2), 3);
    appendLittleEndian(bytes, static_cast<std::uint64_t>(width - 1), 3);
    appendLittleEndian(bytes, static_cast<std::uint64_t>(height - 1), 3);
    appendLittleEndian(bytes,
                       static_cast<std::uint64_t>(std::clamp<std::int64_t>(
                           change.until - change.since, 1, longestDurationMs)),
                       3);
    bytes.push_back(transparent ? 0 : doNotBlend);
    bytes.insert(bytes.end(), encoded.begin() + riffHeader, encoded.end());
    return true;
}
