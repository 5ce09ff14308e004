#pragma once

#include <array>
#include <optional>
#include <string_view>

// The formats an animation can be recorded in, named by their files' extensions.
enum class AnimationFormat { gif, webp };

struct AnimationFormatName {
    AnimationFormat format;
    const char* extension; // without the dot, lower case
    const char* filter;    // for a file dialog
};

inline constexpr std::array<AnimationFormatName, 2> animationFormats{{
    {AnimationFormat::gif, "gif", "GIF animation (*.gif)"},
    {AnimationFormat::webp, "webp", "WebP animation (*.webp)"},
}};

// The format of this extension (without the dot, in any case), if it names one.
std::optional<AnimationFormat> formatOfExtension(std::string_view extension);
