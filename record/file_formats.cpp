#include "record/file_formats.h"

#include "design/backgrounds.h"
#include "record/gif/gif_animation.h"
#include "record/webp/webp_animation.h"

#include <algorithm>

// A GIF's palette is every colour the surface can show.
std::unique_ptr<AnimationEncoder> makeGifEncoder(AnimationOutput& output, int width, int height,
                                                 int scale, Pace) {
    return std::make_unique<GifAnimation>(output, surfaceColours(), width, height, scale);
}

std::unique_ptr<AnimationEncoder> makeWebpEncoder(AnimationOutput& output, int width, int height,
                                                  int scale, Pace pace) {
    return std::make_unique<WebpAnimation>(output, width, height, scale, pace);
}

const FileFormatName* entryOf(FileFormat format, std::span<const FileFormatName> formats) {
    const auto found = std::ranges::find(formats, format, &FileFormatName::format);
    return found == formats.end() ? nullptr : &*found;
}
