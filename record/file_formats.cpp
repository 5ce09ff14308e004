#include "record/file_formats.h"

#include "design/speeds.h"
#include "record/gif/gif_animation.h"
#include "record/gif/gif_frame.h"
#include "record/webp/webp_animation.h"

#include <algorithm>

// A GIF's palette is every colour the canvas may show; its screen's table holds those in use,
// and one entry more for the transparent pixels where a frame (50 a second at the most) likely
// shows every one of them among its changed pixels: where it holds more passes than there are
// colours in use.
std::unique_ptr<AnimationEncoder> makeGifEncoder(AnimationOutput& output,
                                                 const AnimationCanvas& canvas, Pace) {
    constexpr int framesPerSecond = 100 / GifFrame::shortestDelayCs;
    const bool busy =
        canvas.passesPerSecond == fullSpeed ||
        static_cast<std::size_t>(canvas.passesPerSecond / framesPerSecond) >= canvas.coloursInUse;
    return std::make_unique<GifAnimation>(output, canvas.colours, canvas.width, canvas.height,
                                          canvas.scale, canvas.coloursInUse + (busy ? 1 : 0));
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
