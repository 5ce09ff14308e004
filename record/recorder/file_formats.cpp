/*
 * Describes the canvas a recording starts with, taken from the walk's state, and makes the encoder
 * that fills it. Both makers take the same arguments, so the format table in the header can hold
 * them as pointers and the recorder can call the chosen one without knowing its format.
 */
#include "record/recorder/file_formats.h"

#include "design/backgrounds.h"
#include "design/speeds.h"
#include "record/gif/gif_animation.h"
#include "record/gif/gif_frame.h"
#include "record/webp/webp_animation.h"
#include "walk/raster.h"

#include <algorithm>
#include <utility>

AnimationCanvas walkCanvas(const WalkState& walk, int background, int zoom, int passesPerSecond) {
    // Only the words are moved out of this; the count in use is a separate member and is still
    // good to read afterwards.
    SurfaceColours colours = surfaceColours(background, walk);
    return {.width = Raster::width,
            .height = Raster::height,
            .scale = zoom,
            .colours = std::move(colours.words),
            .coloursInUse = colours.inUse,
            .background = wordOf(backgroundColour(background)),
            .passesPerSecond = passesPerSecond};
}

// A GIF's palette is every colour the canvas may show, and its screen's table holds those in
// use. A walk of fewer passes a second than a GIF's frames shows no more frames than passes.
std::unique_ptr<AnimationEncoder> makeGifEncoder(AnimationOutput& output,
                                                 const AnimationCanvas& canvas, Pace pace) {
    constexpr int mostFrames = GifFrame::mostFramesPerSecond;
    // Full speed is tested first, so its value never enters the minimum as if it were a rate.
    const bool capped = canvas.passesPerSecond != fullSpeed;
    const int framesPerSecond = capped ? std::min(canvas.passesPerSecond, mostFrames) : mostFrames;
    return std::make_unique<GifAnimation>(output, canvas.colours, canvas.width, canvas.height,
                                          canvas.scale, canvas.coloursInUse, framesPerSecond, pace);
}

std::unique_ptr<AnimationEncoder> makeWebpEncoder(AnimationOutput& output,
                                                  const AnimationCanvas& canvas, Pace pace) {
    return std::make_unique<WebpAnimation>(output, canvas.width, canvas.height, canvas.scale, pace,
                                           canvas.background);
}

// The pointer leads into the caller's array and lasts no longer than it does.
const FileFormatName* entryOf(FileFormat format, std::span<const FileFormatName> formats) {
    const auto found =
        std::find_if(formats.begin(), formats.end(),
                     [format](const FileFormatName& entry) { return entry.format == format; });
    return found == formats.end() ? nullptr : &*found;
}
