#include "record/recorder/file_formats.h"

#include "design/backgrounds.h"
#include "design/speeds.h"
#include "record/gif/gif_animation.h"
#include "record/gif/gif_frame.h"
#include "record/webp/webp_animation.h"
#include "walk/raster.h"
#include "walk/walk_pass.h"

#include <algorithm>
#include <utility>

AnimationCanvas walkCanvas(const WalkState& walk, int background, int zoom, int passesPerSecond) {
    SurfaceColours colours = surfaceColours(background, walk);
    return {Raster::width,
            Raster::height,
            zoom,
            std::move(colours.words),
            colours.inUse,
            colours.ofMarks,
            wordOf(backgroundColour(background)),
            passesPerSecond,
            walk.refresh == Refresh::everyStep,
            walk.mark == Mark::line};
}

// A GIF's palette is every colour the canvas may show; its screen's table holds those in use,
// and one entry more for the transparent pixels where a frame likely shows every one of them
// among its changed pixels: where the marks take every colour in use (else the background's
// entry is free for them) and no pass clears the one before, and a frame holds as many passes
// as there are colours, or, with lines, whose large boxes want transparency most, as many marks.
// A walk of fewer passes a second than a GIF's frames shows no more frames than passes.
std::unique_ptr<AnimationEncoder> makeGifEncoder(AnimationOutput& output,
                                                 const AnimationCanvas& canvas, Pace pace) {
    constexpr int mostFrames = GifFrame::mostFramesPerSecond;
    const bool capped = canvas.passesPerSecond != fullSpeed;
    const int framesPerSecond = capped ? std::min(canvas.passesPerSecond, mostFrames) : mostFrames;
    const int passesPerFrame = (canvas.passesPerSecond + framesPerSecond - 1) / framesPerSecond;
    const auto marksPerFrame =
        static_cast<std::size_t>(passesPerFrame * stepsPerPass * mostMarksPerStep);
    const bool busy = !canvas.clearedEveryPass && canvas.markColours == canvas.coloursInUse &&
                      (!capped || static_cast<std::size_t>(passesPerFrame) >= canvas.coloursInUse ||
                       (canvas.drawsLines && marksPerFrame >= canvas.coloursInUse));
    return std::make_unique<GifAnimation>(output, canvas.colours, canvas.width, canvas.height,
                                          canvas.scale, canvas.coloursInUse + (busy ? 1 : 0),
                                          framesPerSecond, pace);
}

std::unique_ptr<AnimationEncoder> makeWebpEncoder(AnimationOutput& output,
                                                  const AnimationCanvas& canvas, Pace pace) {
    return std::make_unique<WebpAnimation>(output, canvas.width, canvas.height, canvas.scale, pace,
                                           canvas.background);
}

const FileFormatName* entryOf(FileFormat format, std::span<const FileFormatName> formats) {
    const auto found =
        std::find_if(formats.begin(), formats.end(),
                     [format](const FileFormatName& entry) { return entry.format == format; });
    return found == formats.end() ? nullptr : &*found;
}
