/*
 * Runs a table of paths through the format lookup and the extension adder, then checks the texts
 * that list a kind's formats and that each animation format has an encoder maker.
 */
#include "record/recorder/file_formats.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

// The one rule of a file's format: its name's extension, in any case, the folders aside; a name
// without one of the kind's gets the extension chosen, once.
TEST(FileFormats, AFilesFormatIsItsNamesExtensionAndANameWithoutOneGetsTheChosenOne) {
    // chosen is an index into formats, and format stays empty where the path ends in none of their
    // extensions.
    struct Case {
        const char* path;
        std::span<const FileFormatName> formats;
        std::size_t chosen;
        std::optional<FileFormat> format;
        const char* saved;
    };
    // The kind decides: among pictures "walk.gif" has no format and becomes "walk.gif.png", while
    // among animations it stays as it is, though entry 1, WebP, is chosen.
    const Case cases[] = {
        {"walk.png", pictureFormats, 0, FileFormat::png, "walk.png"},
        {"WALK.PnG", pictureFormats, 0, FileFormat::png, "WALK.PnG"},
        {"walk", pictureFormats, 0, std::nullopt, "walk.png"},
        {"walk.gif", pictureFormats, 0, std::nullopt, "walk.gif.png"},
        {"shots.png/walk", pictureFormats, 0, std::nullopt, "shots.png/walk.png"},
        {"walk.png.", pictureFormats, 0, std::nullopt, "walk.png..png"},
        {"walk.gif", animationFormats, 1, FileFormat::gif, "walk.gif"},
        {"a/b.WebP", animationFormats, 0, FileFormat::webp, "a/b.WebP"},
        {"walk", animationFormats, 1, std::nullopt, "walk.webp"},
        {"walk.bmp", animationFormats, 0, std::nullopt, "walk.bmp.gif"},
        {"", animationFormats, 0, std::nullopt, ".gif"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatOfPath(c.path, c.formats), c.format) << c.path;
        EXPECT_EQ(withExtension(c.path, c.formats, c.chosen), c.saved) << c.path;
        // The second call leaves the choice to its default, so "walk.webp", made with choice 1,
        // must stay whatever that default is.
        EXPECT_EQ(withExtension(withExtension(c.path, c.formats, c.chosen), c.formats), c.saved)
            << c.path << ": the extension was added twice";
    }
    EXPECT_EQ(extensionsOf(animationFormats), ".gif or .webp");
    EXPECT_EQ(extensionsOf(pictureFormats), ".png");
    EXPECT_EQ(descriptionsOf(animationFormats), "an animated GIF or a lossless animated WebP");
    for (const FileFormatName& format : animationFormats)
        EXPECT_NE(format.makeEncoder, nullptr) << format.extension;
}
