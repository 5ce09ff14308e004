/*
 * Keeps the last picture at surface size and its enlarged copy, so that a later picture costs only
 * the widening of its changed box. start fills both in full; show and finish bring them up to date
 * through widen, then hand the enlarged copy to the held encoder.
 */
#include "scaled_animation.h"

#include "changed_box.h"
#include "raster.h"
#include "scaled_copy.h"

#include <utility>

ScaledAnimation::ScaledAnimation(std::unique_ptr<AnimationEncoder> scaled, int scale)
    : scaled(std::move(scaled))
    , scale(scale)
    , last(Raster::width * Raster::height)
    , picture(last.size() * static_cast<std::size_t>(scale * scale)) {}

bool ScaledAnimation::start(const std::uint32_t* pixels, std::int64_t timeNs) {
    std::copy_n(pixels, last.size(), last.begin());
    copyScaled(pixels, picture.data(), Raster::width * scale, scale,
               {0, 0, Raster::width, Raster::height});
    return scaled->start(picture.data(), timeNs);
}

bool ScaledAnimation::show(const std::uint32_t* pixels, std::int64_t timeNs) {
    return scaled->show(widen(pixels), timeNs);
}

bool ScaledAnimation::finish(const std::uint32_t* pixels, std::int64_t timeNs) {
    return scaled->finish(widen(pixels), timeNs);
}

const std::uint32_t* ScaledAnimation::widen(const std::uint32_t* pixels) {
    // The second lambda copies each reported run into last, so that the next call compares with
    // this picture and not an older one.
    const DirtyBox box = changedBox(
        pixels, last.data(), Raster::width, Raster::height, [](int) { return true; },
        [&](int row, int first, int end) {
            const std::ptrdiff_t from = static_cast<std::ptrdiff_t>(row) * Raster::width + first;
            std::copy(pixels + from, pixels + from + (end - first), last.begin() + from);
        });
    if (!box.empty()) copyScaled(pixels, picture.data(), Raster::width * scale, scale, box);
    return picture.data();
}
