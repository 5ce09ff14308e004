#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class AnimationEncoder;
class AnimationOutput;
enum class Pace;

// The formats of the files the program writes, named by their files' extensions: the one rule
// that the command line, the recorder and the save dialogs ask.
enum class FileFormat { png, gif, webp };

// The pictures of an animation: width x height words, each pixel shown as a scale x scale block;
// every colour they may show, the likeliest first, of which the first coloursInUse are those the
// walk's settings show as it starts; the colour behind them, as 0xFFRRGGBB words; and the walk's
// passes a second as it starts, fullSpeed (0) for as many as it can.
struct AnimationCanvas {
    int width;
    int height;
    int scale;
    std::vector<std::uint32_t> colours;
    std::size_t coloursInUse;
    std::uint32_t background;
    int passesPerSecond;
};

// The encoder of an animation format for the canvas' pictures.
using MakeEncoder = std::unique_ptr<AnimationEncoder> (*)(AnimationOutput& output,
                                                          const AnimationCanvas& canvas, Pace pace);

struct FileFormatName {
    FileFormat format;
    const char* extension;   // without the dot, lower case
    const char* filter;      // for a file dialog
    const char* description; // as --help names it
    MakeEncoder makeEncoder; // null for a picture's format
};

// The format among these whose extension the file's name ends in, in any case, if any.
std::optional<FileFormat> formatOfPath(std::string_view path,
                                       std::span<const FileFormatName> formats);
// The path as it is when its name ends in the extension of one of the formats, else with the
// extension of the format given added.
std::string withExtension(std::string_view path, std::span<const FileFormatName> formats,
                          std::size_t added = 0);
// The formats' extensions as a user reads them: ".gif or .webp".
std::string extensionsOf(std::span<const FileFormatName> formats);
// The formats' descriptions as a user reads them: "an animated GIF or a lossless animated WebP".
std::string descriptionsOf(std::span<const FileFormatName> formats);
