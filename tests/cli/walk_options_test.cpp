/*
 * Checks the reading of walk options from a link in its two steps: optionsOfRecipe splits and
 * decodes the link into names and values, and readWalkOptions checks these against each other and
 * against the source they came from. Either step can report a problem, and the second is worth
 * running only when the first reports none. The source matters because the page is stricter about
 * a recording's name than the command line is.
 */
#include "cli/walk_options.h"
#include "record/recorder/file_formats.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const OptionFormats formats{pictureFormats, animationFormats};

// Gives the message of whichever step fails first, or an empty string when the link is accepted.
std::string saidOf(const std::string& link, OptionSource source = OptionSource::page) {
    const RecipeOptions given = optionsOfRecipe(link);
    if (!given.problem.empty()) return given.problem.said();
    return readWalkOptions(given.given, source, formats).problem.said();
}

} // namespace

// A page's address is read as a browser reads it: from the ?, to the #, + a space and %XX a byte.
TEST(WalkOptions, ARecipeIsDecodedAsABrowserDecodesIt) {
    // The empty piece between the two & signs is dropped and the seed after the # is not read,
    // which leaves four: record, seconds, lines and run.
    const RecipeOptions given =
        optionsOfRecipe("https://example.org/?record=a%20b+c.gif&seconds=1&lines&&run#seed=9");
    ASSERT_TRUE(given.problem.empty());
    // Stops the test before the list is indexed below.
    ASSERT_EQ(given.given.size(), 4u);
    EXPECT_EQ(given.given[0].value, "a b c.gif");
    EXPECT_FALSE(given.given[2].value) << "a name alone takes no value";
    EXPECT_EQ(given.given[3].name, "run");
    EXPECT_EQ(saidOf("?frog=1"), "Unknown option 'frog'.");
    EXPECT_EQ(saidOf("?render=x.png&passes=3"), "Unknown option 'render'.")
        << "a page names no file to render to";
}

// What a browser would do to a download's name is refused in the page alone; the command line
// writes where its path says.
TEST(WalkOptions, ThePageRefusesADownloadNameTheBrowserWouldChange) {
    // Decoded, %E2%80%AE is U+202E, which turns the direction of text around, and %C2%85 is the
    // control character U+0085. The long name comes to 254 bytes.
    const std::pair<std::string, std::string> cases[] = {
        {"../../x.gif", "'../../x.gif' names a folder: the page saves a file by its name alone."},
        {".x.gif", "'.x.gif' starts with a dot, which a browser takes off a download's name."},
        {"a%3Fb.gif", "'a?b.gif' holds a character a browser replaces in a download's name."},
        {"a%E2%80%AEb.gif", "holds a character a browser replaces in a download's name."},
        {"a%C2%85.gif", "holds a character a browser replaces in a download's name."},
        {std::string(250, 'w') + ".gif",
         "is too long a name for a download: 200 bytes at the most."},
        {"x.gif%20", "'x.gif ' does not end in .gif or .webp."},
    };
    for (const auto& [name, reason] : cases) {
        // The seconds are given so that the name is the one thing wrong with the link.
        const std::string said = saidOf("?seconds=1&record=" + name);
        EXPECT_NE(said.find(reason), std::string::npos) << name << ": " << said;
        // Searching backwards from position 0 can match only at the very start, so this tests how
        // the message begins.
        EXPECT_EQ(said.rfind("--record: '", 0), 0u) << said;
    }
    EXPECT_EQ(saidOf("?seconds=1&record=caf%C3%A9.gif"), "");
    EXPECT_EQ(saidOf("?seconds=1&record=../x.gif", OptionSource::commandLine), "");
}

// What goes with what, in the page as on the command line.
TEST(WalkOptions, OptionsThatGoTogetherAreRefusedApart) {
    // No link here names a file to render, yet passes in a page count as a render: they clash with
    // record, and they let changes through to the check of its pass, 20 against 10.
    const std::pair<const char*, const char*> cases[] = {
        {"?changes=5:draw=lines", "--changes goes with --render."},
        {"?passes=10&changes=20:draw=lines",
         "--changes: '20:draw=lines' comes after the walk's 10 passes."},
        {"?seconds=2", "--seconds goes with --record."},
        {"?passes=10&record=a.gif&seconds=1", "--render and --record cannot be given together."},
        {"?record=a.gif&seconds=1&speed=full",
         "--record: the speed must be fast, medium, slow or crawl, not full."},
        {"?record=a.gif&seconds=0.09", "--seconds: '0.09' is not a number from 0.1 to 600."},
        {"?record=a.gif&seconds=600.0001",
         "--seconds: '600.0001' is not a number from 0.1 to 600."},
    };
    for (const auto& [link, said] : cases)
        EXPECT_EQ(saidOf(link), said) << link;
    // An ending in capitals, a number without its leading zero and a speed in mixed case are all
    // accepted.
    const RecipeOptions given = optionsOfRecipe("?record=a.GIF&seconds=.5&speed=Crawl");
    const WalkOptionsRead read = readWalkOptions(given.given, OptionSource::page, formats);
    ASSERT_TRUE(read.problem.empty()) << read.problem.said();
    EXPECT_EQ(read.options.seconds, 0.5);
    EXPECT_EQ(read.options.speed, 20);
    EXPECT_EQ(read.options.recordFormat, FileFormat::gif);
}
