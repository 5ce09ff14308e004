/*
 * Matches a path's extension, ignoring case, against the table of formats the caller passes, and
 * words that table for users. withExtension asks formatOfPath whether to add anything, and both
 * list texts are joined by listOf, so nothing is kept between calls.
 */
#include "record/encoding/animation_format.h"

#include <algorithm>
#include <cctype>

namespace {

// What follows the last dot of the file's name, the folders aside; nothing without a dot.
std::optional<std::string_view> extensionOf(std::string_view path) {
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name; a folder's dot, as in
    // runs.d/walk, does not count.
    const std::string_view name = path.substr(path.find_last_of('/') + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos) return std::nullopt;
    return name.substr(dot + 1);
}

} // namespace

std::optional<FileFormat> formatOfPath(std::string_view path,
                                       std::span<const FileFormatName> formats) {
    const auto extension = extensionOf(path);
    if (!extension) return std::nullopt;
    for (const FileFormatName& name : formats) {
        const std::string_view known = name.extension;
        // Only the path's letters are lowered, so the table must be lower case. Lengths must agree
        // too: gi does not match gif.
        if (std::equal(
                extension->begin(), extension->end(), known.begin(), known.end(),
                [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }))
            return name.format;
    }
    return std::nullopt;
}

std::string withExtension(std::string_view path, std::span<const FileFormatName> formats,
                          std::size_t added) {
    if (formatOfPath(path, formats)) return std::string(path);
    // An unlisted extension stays: walk.txt becomes walk.txt.gif. The index must be below
    // formats.size().
    return std::string(path) + "." + formats[added].extension;
}

namespace {

// The formats' texts in a list a user reads: "a, b or c".
template <typename Text> std::string listOf(std::span<const FileFormatName> formats, Text text) {
    std::string names;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        // With three texts, the second follows a comma and the third "or".
        if (i > 0) names += i + 1 == formats.size() ? " or " : ", ";
        names += text(formats[i]);
    }
    return names;
}

} // namespace

std::string extensionsOf(std::span<const FileFormatName> formats) {
    return listOf(formats,
                  [](const FileFormatName& name) { return std::string(".") + name.extension; });
}

std::string descriptionsOf(std::span<const FileFormatName> formats) {
    return listOf(formats,
                  [](const FileFormatName& name) { return std::string(name.description); });
}
