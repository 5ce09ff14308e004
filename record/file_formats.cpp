#include "record/file_formats.h"

#include "record/gif/gif_animation.h"
#include "record/webp/webp_animation.h"

#include <algorithm>

// A GIF's palette is every colour the canvas may show.
std::unique_ptr<AnimationEncoder> makeGifEncoder(AnimationOutput& output,
                                                 const AnimationCanvas& canvas, Pace) {
    return std::make_unique<GifAnimation>(output, canvas.colours, canvas.width, canvas.height,
                                          canvas.scale);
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
