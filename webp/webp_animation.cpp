#include "webp_animation.h"

#include <algorithm>
#include <utility>
#include <webp/encode.h>
#include <webp/mux.h>

namespace {

constexpr std::int64_t nsPerMs = 1'000'000;

// The encoder's work per frame. A frame that changed a small part of the picture is squeezed as
// hard as libwebp can, which costs little there and saves much of a frame's bytes; a larger one
// gets the preset of the effort asked for, as the hardest settings take a hundred times longer
// on it for nothing.
constexpr std::int64_t smallChangePixels = 128 * 128;

bool configure(WebPConfig& config, WebpAnimation::Effort effort, bool smallChange) {
    if (!WebPConfigInit(&config)) return false;
    const int level = effort == WebpAnimation::Effort::smallest ? 5 : 0;
    if (!WebPConfigLosslessPreset(&config, level)) return false;
    if (smallChange) {
        config.method = 6;
        config.quality = 100;
    }
    config.exact = 1;
    return true;
}

} // namespace

WebpAnimation::WebpAnimation(Write write, int width, int height, Effort effort)
    : write(std::move(write))
    , width(width)
    , height(height)
    , effort(effort)
    , added(static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    , timing(added.size(), nsPerMs, shortestFrameMs, shortestLastFrameMs,
             [this](const std::vector<std::uint32_t>& frame, std::int64_t since,
                    std::int64_t until) { return add(frame, since, until); }) {}

WebpAnimation::~WebpAnimation() {
    WebPAnimEncoderDelete(encoder);
}

bool WebpAnimation::fail(const std::string& what) {
    if (problem.empty()) problem = what;
    return false;
}

// Key frames would only help a player that seeks, so none are added: every frame after the
// first holds only what changed.
bool WebpAnimation::start(const std::uint32_t* pixels, std::int64_t timeNs) {
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options)) return fail("libwebp does not match its headers");
    options.anim_params.loop_count = 0;
    options.minimize_size = effort == Effort::smallest;
    options.kmin = 0;
    options.kmax = 0;
    options.allow_mixed = 0;
    encoder = WebPAnimEncoderNew(width, height, &options);
    if (!encoder) return fail("out of memory");
    timing.start(pixels, timeNs);
    std::fill(added.begin(), added.end(), ~pixels[0]); // differs everywhere: a whole frame
    return true;
}

bool WebpAnimation::show(const std::uint32_t* pixels, std::int64_t timeNs) {
    if (!encoder) return fail("the animation was not started");
    return timing.show(pixels, timeNs);
}

bool WebpAnimation::add(const std::vector<std::uint32_t>& frame, std::int64_t sinceMs,
                        std::int64_t untilMs) {
    const DirtyBox change = changedBox(frame.data(), added.data(), width, height);
    const std::int64_t changed =
        static_cast<std::int64_t>(change.right - change.left) * (change.bottom - change.top);
    WebPConfig config;
    WebPPicture picture;
    if (!configure(config, effort, changed <= smallChangePixels) || !WebPPictureInit(&picture))
        return fail("libwebp does not match its headers");
    picture.use_argb = 1;
    picture.width = width;
    picture.height = height;
    if (!WebPPictureAlloc(&picture)) return fail("out of memory");
    for (int y = 0; y < height; ++y)
        std::copy_n(frame.begin() + static_cast<std::ptrdiff_t>(y) * width, width,
                    picture.argb + static_cast<std::ptrdiff_t>(y) * picture.argb_stride);
    const bool ok = WebPAnimEncoderAdd(encoder, &picture, static_cast<int>(sinceMs), &config);
    WebPPictureFree(&picture);
    if (!ok) return fail(WebPAnimEncoderGetError(encoder));
    std::copy(frame.begin(), frame.end(), added.begin());
    endMs = std::max(untilMs, sinceMs + 1);
    return true;
}

bool WebpAnimation::finish(const std::uint32_t* pixels, std::int64_t timeNs) {
    if (!encoder) return fail("the animation was not started");
    if (!timing.finish(pixels, timeNs)) return false;
    if (!WebPAnimEncoderAdd(encoder, nullptr, static_cast<int>(endMs), nullptr))
        return fail(WebPAnimEncoderGetError(encoder));
    WebPData data;
    WebPDataInit(&data);
    if (!WebPAnimEncoderAssemble(encoder, &data)) return fail(WebPAnimEncoderGetError(encoder));
    const bool stored = write(data.bytes, data.size);
    if (stored) written = data.size;
    WebPDataClear(&data);
    WebPAnimEncoderDelete(std::exchange(encoder, nullptr));
    return stored || fail("the file could not be written");
}
