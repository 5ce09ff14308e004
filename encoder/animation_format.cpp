/*
 * Matches an extension against the table, lowering only the given text, so entries must be lower
 * case; gives nothing when none fits.
 */
#include "encoder/animation_format.h"

#include <algorithm>
#include <cctype>

std::optional<AnimationFormat> formatOfExtension(std::string_view extension) {
    for (const AnimationFormatName& name : animationFormats) {
        const std::string_view known = name.extension;
        if (std::ranges::equal(extension, known, [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == b;
            }))
            return name.format;
    }
    return std::nullopt;
}
