#pragma once

#include "record/encoding/animation_format.h"

#include <array>

struct WalkState;

// The canvas of a recording of the walk in that state on background 1..10, at the zoom and the
// passes a second it starts with.
AnimationCanvas walkCanvas(const WalkState& walk, int background, int zoom, int passesPerSecond);

// Makes the encoder of each animation format, for the walk's pictures.
std::unique_ptr<AnimationEncoder> makeGifEncoder(AnimationOutput& output,
                                                 const AnimationCanvas& canvas, Pace pace);
std::unique_ptr<AnimationEncoder> makeWebpEncoder(AnimationOutput& output,
                                                  const AnimationCanvas& canvas, Pace pace);

// A picture's formats and an animation's, the first of each the one proposed.
inline constexpr std::array<FileFormatName, 1> pictureFormats{{
    {FileFormat::png, "png", "PNG images (*.png)", "a PNG file", nullptr},
}};
inline constexpr std::array<FileFormatName, 2> animationFormats{{
    {FileFormat::gif, "gif", "GIF animation (*.gif)", "an animated GIF", &makeGifEncoder},
    {FileFormat::webp, "webp", "WebP animation (*.webp)", "a lossless animated WebP",
     &makeWebpEncoder},
}};

// The entry of the format among these; null for none.
const FileFormatName* entryOf(FileFormat format, std::span<const FileFormatName> formats);
