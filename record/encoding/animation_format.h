#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The formats of the files the program writes, named by their files' extensions: the one rule
// that the command line, the recorder and the save dialogs ask.
enum class FileFormat { png, gif, webp };

struct FileFormatName {
    FileFormat format;
    const char* extension; // without the dot, lower case
    const char* filter;    // for a file dialog
};

// A picture's formats and an animation's, the first of each the one proposed.
inline constexpr std::array<FileFormatName, 1> pictureFormats{{
    {FileFormat::png, "png", "PNG images (*.png)"},
}};
inline constexpr std::array<FileFormatName, 2> animationFormats{{
    {FileFormat::gif, "gif", "GIF animation (*.gif)"},
    {FileFormat::webp, "webp", "WebP animation (*.webp)"},
}};

// The format among these whose extension the file's name ends in, in any case, if any.
std::optional<FileFormat> formatOfPath(std::string_view path,
                                       std::span<const FileFormatName> formats);
// The path as it is when its name ends in the extension of one of the formats, else with the
// extension of the format given added.
std::string withExtension(std::string_view path, std::span<const FileFormatName> formats,
                          std::size_t added = 0);
// The formats' extensions as a user reads them: ".gif or .webp".
std::string extensionsOf(std::span<const FileFormatName> formats);
