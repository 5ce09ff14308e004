/*
 * Hands argument lists to CommandLine::parse and checks what comes back: the action, then either
 * the settings taken from the list or the text to print. Lists of QString go through parsed(),
 * while the test of malformed UTF-8 calls the overload that takes raw argv bytes. Refusals are
 * compared as whole texts, so a change of wording in the parser has to be made here too. Two
 * things outlive a parse because they belong to the process: the application name, set before
 * parsing, and XSCREENSAVER_WINDOW, which one test sets and has to unset again. The last test
 * leaves the parser aside and calls the functions that shorten and escape text for messages.
 */
#include "app/command_line.h"
#include "app/printable.h"
#include "design/backgrounds.h"
#include "design/options.h"
#include "design/speeds.h"
#include "design/version.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The list handed on starts with a program name, as a real argument list does, so a test writes
// only what follows it. The application name is a static setting of Qt's and needs no application
// object.
CommandLine parsed(const QStringList& arguments) {
    QCoreApplication::setApplicationName(QStringLiteral("morvane"));
    return CommandLine::parse(QStringList{QStringLiteral("morvane")} + arguments);
}

// The command holds pointers to the design's choices. Copying their keys into strings makes a
// comparison go by text, and a failed one prints readable names.
std::vector<std::string> keysOf(const CommandLine& command) {
    std::vector<std::string> keys;
    for (const OptionChoice* option : command.options)
        keys.emplace_back(option->key);
    return keys;
}

} // namespace

TEST(CommandLineParse, SettingsBecomeTheDesignsChoicesInOrderAndTheSpeedAndZoom) {
    // The settings are typed in the reverse of the order expected below, and two values in another
    // case than their keys, Aqua and CRAWL, so neither order nor case may matter to the result.
    const CommandLine command =
        parsed({"--background", "Aqua", "--colours", "bright", "--spacing", "6", "--refresh",
                "on-wrap", "--lines", "--speed", "CRAWL", "--zoom", "3", "--run", "--full-screen"});
    ASSERT_EQ(command.action, CommandLine::Action::Run) << command.text.toStdString();
    // Typed as bright, 6, on-wrap, lines, the choices come back as lines, on-wrap, 6, bright.
    EXPECT_EQ(keysOf(command), (std::vector<std::string>{"lines", "on-wrap", "6", "bright"}));
    EXPECT_EQ(command.options.front()->objectName, std::string("mnuLines"));
    // The test has to stop here if there is no background, since the next check dereferences it.
    ASSERT_TRUE(command.background);
    // A background is a number counted from 1, so it is lowered by one to index the array.
    EXPECT_EQ(std::string(backgrounds[static_cast<std::size_t>(*command.background - 1)].key),
              "aqua");
    // The speed is kept as its passes a second, not as its name: crawl is 20.
    EXPECT_EQ(command.speed, 20);
    EXPECT_EQ(command.zoom, 3);
    EXPECT_TRUE(command.run);
    EXPECT_TRUE(command.fullScreen);
    // No seed is an empty optional and not 0, because 0 is a seed a user may ask for.
    EXPECT_FALSE(command.seed);
    EXPECT_EQ(parsed({"--seed", "3", "--run"}).seed, 3u) << "the window takes a seed too";
}

TEST(CommandLineParse, NothingGivenSetsNothing) {
    // These two are Qt's own options, written with a single dash. The parser has to let them by
    // without an error, and it keeps the platform's name.
    const CommandLine command = parsed({"-platform", "offscreen", "-style", "fusion"});
    EXPECT_EQ(command.action, CommandLine::Action::Run);
    EXPECT_EQ(command.platform, "offscreen");
    EXPECT_TRUE(command.options.empty());
    // Each optional turns into whether it holds a value, not into the value itself, so a speed or
    // zoom of 0 put in by mistake would fail here too.
    EXPECT_FALSE(command.background || command.speed || command.zoom || command.windowId);
}

TEST(CommandLineParse, RenderAndRecordWithTheirNumbersAndSeed) {
    struct Case {
        QStringList arguments;
        QString render, record;
        qint64 passes;
        double seconds;
        // Empty where no seed was typed; the second case expects a seed of 0, which is not the
        // same.
        std::optional<quint64> seed;
    };
    // A render leaves the seconds at 0 and a recording leaves the passes at 0. The path is kept as
    // typed, so d.WebP passes the check of its ending without being turned into lower case. The
    // last seed, 18446744073709551615, is 2 to the 64th less 1, the largest that quint64 holds.
    const Case cases[] = {
        {{"--render", "a.png", "--passes", "500"}, "a.png", {}, 500, 0, {}},
        {{"--record", "b.gif", "--seconds", "2.5", "--seed", "0"}, {}, "b.gif", 0, 2.5, 0},
        {{"--record", "d.WebP", "--seconds", "1"}, {}, "d.WebP", 0, 1, {}},
        {{"--render", "c.png", "--passes", "1", "--seed", "18446744073709551615"},
         "c.png",
         {},
         1,
         0,
         18446744073709551615ULL},
    };
    for (const Case& c : cases) {
        const CommandLine command = parsed(c.arguments);
        // A failure here ends the whole test, leaving the later cases unrun; the parser's own
        // message then tells which option it refused.
        ASSERT_EQ(command.action, CommandLine::Action::Run) << command.text.toStdString();
        EXPECT_EQ(command.renderPath, c.render);
        EXPECT_EQ(command.recordPath, c.record);
        EXPECT_EQ(command.passes, c.passes);
        // Equality is exact, which works because 2.5, 1 and 0 have exact binary forms; a case with
        // 0.1 would hang on how the text is rounded.
        EXPECT_EQ(command.seconds, c.seconds);
        EXPECT_EQ(command.seed, c.seed);
    }
}

// Each refusal is one line that names what is wrong, then where the help is.
// A page's link, whole or from its ?, means what its options mean on the command line.
TEST(CommandLineParse, ARecipeMeansTheOptionsItNames) {
    // The value of changes holds further equals signs, so a name ends at the first one only:
    // changes, then 1000:draw=pixels,2000:colours=bright. The #top at the end must not become part
    // of that value.
    const QString link = QStringLiteral(
        "https://example.org/morvane/?lines&seed=7&speed=slow&zoom=2&refresh=on-wrap"
        "&background=black&passes=5000&changes=1000:draw=pixels,2000:colours=bright#top");
    // The file to render to is typed beside the recipe, since a link cannot name one, while the
    // passes that --render needs come from the link.
    const CommandLine fromLink = parsed({"--render", "a.png", "--recipe", link});
    ASSERT_EQ(fromLink.action, CommandLine::Action::Run) << fromLink.text.toStdString();
    const CommandLine typed =
        parsed({"--render", "a.png", "--lines", "--seed", "7", "--speed", "slow", "--zoom", "2",
                "--refresh", "on-wrap", "--background", "black", "--passes", "5000", "--changes",
                "1000:draw=pixels,2000:colours=bright"});
    EXPECT_EQ(keysOf(fromLink), keysOf(typed));
    EXPECT_EQ(fromLink.seed, typed.seed);
    EXPECT_EQ(fromLink.speed, typed.speed);
    EXPECT_EQ(fromLink.zoom, typed.zoom);
    EXPECT_EQ(fromLink.background, typed.background);
    // Checked against a number, as is the count of changes below, because two commands that had
    // both lost a setting would still equal each other.
    EXPECT_EQ(fromLink.passes, 5000);
    EXPECT_EQ(fromLink.changes.list(), typed.changes.list());
    EXPECT_EQ(fromLink.changes.list().size(), 2u);
    EXPECT_EQ(parsed({"--render", "a.png", "--recipe", "passes=3&seed=1"}).passes, 3)
        << "the part after the ? alone";
}

TEST(CommandLineParse, ABadOptionOrValueIsOneLineAndAPointerToTheHelp) {
    struct Case {
        QStringList arguments;
        QString says;
    };
    // Each row is a list to refuse and the middle of its message. A value that starts with a dash,
    // such as -1 or -inf, is still taken as the option's value and refused as one. The text nan
    // needs its own row: it compares false with both limits, so a check for too small or too large
    // would let it through. 1e1 is refused for its form, although 10 is in range. With two unknown
    // options only the first is named. The 500 letters are shown as the first 20, an ellipsis and
    // the last 40, with the full length behind.
    const Case cases[] = {
        {{"--frobnicate"}, "Unknown option '--frobnicate'."},
        {{"picture.png"}, "Unexpected argument 'picture.png'."},
        {{"--speed", "warp"}, "--speed: 'warp' is not one of full, fast, medium, slow, crawl."},
        {{"--zoom", "5"}, "--zoom: '5' is not one of 1, 2, 3, 4."},
        {{"--background", "pink"},
         "--background: 'pink' is not one of aqua, black, blue, brown, green, grey, orange, "
         "purple, red, yellow."},
        {{"--refresh", "sometimes"},
         "--refresh: 'sometimes' is not one of never, always, on-wrap."},
        {{"--render", "a.png", "--passes", "9", "--seed", "-1"},
         "--seed: '-1' is not a whole number from 0 to 18446744073709551615."},
        {{"--render", "a.png", "--passes", "9", "--seed", "18446744073709551616"},
         "--seed: '18446744073709551616' is not a whole number from 0 to 18446744073709551615."},
        {{"--render", "a.png", "--passes", "0"},
         "--passes: '0' is not a whole number from 1 to 100000000."},
        {{"--render", "a.png"}, "--render needs --passes: how many passes to run, 1 to 100000000."},
        {{"--record", "a.gif", "--seconds", "601"},
         "--seconds: '601' is not a number from 0.1 to 600."},
        {{"--record", "a.bmp", "--seconds", "2"},
         "--record: 'a.bmp' does not end in .gif or .webp."},
        {{"--record", "gif", "--seconds", "2"}, "--record: 'gif' does not end in .gif or .webp."},
        {{"--record", "a.gif", "--seconds", "2", "--speed", "full"},
         "--record: the speed must be fast, medium, slow or crawl, not full."},
        {{"--render", "a.png", "--passes", "9", "--record", "b.gif", "--seconds", "1"},
         "--render and --record cannot be given together."},
        {{"--window-id", "0xfrog"},
         "--window-id: '0xfrog' is not a window id (a number, decimal or 0x-hex)."},
        {{"--changes", "5:draw=lines"}, "--changes goes with --render."},
        {{"--render", "a.png", "--passes", "9", "--changes", "10:draw=lines"},
         "--changes: '10:draw=lines' comes after the walk's 9 passes."},
        {{"--recipe", "?seed=1&platform=xcb"}, "--recipe: Unknown option 'platform'."},
        {{"--render", "a.png", "--passes", "9", "--recipe", "?passes=9"},
         "--recipe: --passes is given on the command line too."},
        {{"--render", "a.png", "--recipe", "?passes=9&changes=3:spacing=9"},
         "--changes: spacing: '9' is not one of 1, 2, 3, 4, 5, 6."},
        {{"--recipe", "?speed=warp"},
         "--speed: 'warp' is not one of full, fast, medium, slow, crawl."},
        // Values that are no values.
        {{"--record", "a.gif", "--seconds", "nan"},
         "--seconds: 'nan' is not a number from 0.1 to 600."},
        {{"--record", "a.gif", "--seconds", "-inf"},
         "--seconds: '-inf' is not a number from 0.1 to 600."},
        {{"--record", "a.gif", "--seconds", ""}, "--seconds: '' is not a number from 0.1 to 600."},
        {{"--render", "a.png", "--passes", "18446744073709551615"},
         "--passes: '18446744073709551615' is too many: 100000000 at the most."},
        {{"--render", "a.png", "--passes", "100000001"},
         "--passes: '100000001' is too many: 100000000 at the most."},
        {{"--="}, "Unknown option '--='."},
        {{"--frog", "--toad=1"}, "Unknown option '--frog'."},
        {{"--speed", QString(500, QLatin1Char('w'))},
         QStringLiteral("--speed: '") + QString(20, QLatin1Char('w')) + QStringLiteral("\u2026") +
             QString(40, QLatin1Char('w')) +
             QStringLiteral(" (500 characters)' is not one of full, fast, medium, slow, crawl.")},
        {{"--record", "a.gif", "--seconds", "1e1"},
         "--seconds: '1e1' is not a number from 0.1 to 600."},
        {{"--record", "a.gif", "--seconds", " 5"},
         "--seconds: ' 5' is not a number from 0.1 to 600."},
        {{"--record", " ", "--seconds", "1"}, "--record: ' ' does not end in .gif or .webp."},
        {{"--render", "", "--passes", "5"}, "--render: '' does not end in .png."},
        {{"--render", "  ", "--passes", "5"}, "--render: '  ' does not end in .png."},
        {{"--render", "a.gif", "--passes", "5"}, "--render: 'a.gif' does not end in .png."},
        {{"--render", "a", "--passes", "5"}, "--render: 'a' does not end in .png."},
        {{"--render", "a.png", "--passes", " "},
         "--passes: ' ' is not a whole number from 1 to 100000000."},
        {{"--window-id", ""}, "--window-id: '' is not a window id (a number, decimal or 0x-hex)."},
        {{"--window-id", " "},
         "--window-id: ' ' is not a window id (a number, decimal or 0x-hex)."},
        {{"--speed", ""}, "--speed: '' is not one of full, fast, medium, slow, crawl."},
        {{"--spacing", " "}, "--spacing: ' ' is not one of 1, 2, 3, 4, 5, 6."},
        // What a user typed is echoed on one line, its control characters escaped.
        {{"--render", "a\nb.gif", "--passes", "5"}, "--render: 'a\\nb.gif' does not end in .png."},
        {{"--record", "walk\t\x1b[2J.bmp", "--seconds", "1"},
         "--record: 'walk\\t\\x1b[2J.bmp' does not end in .gif or .webp."},
        {{"--frob\rnicate"}, "Unknown option '--frob\\rnicate'."},
        {{QString::fromUtf8("a\u2028b")}, "Unexpected argument 'a\\u2028b'."},
        // C1 controls and the bidirectional overrides, which turn the rest of a line around.
        {{QString::fromUtf8("a\u202eb\u2066c\u009bd")},
         "Unexpected argument 'a\\u202eb\\u2066c\\x9bd'."},
    };
    for (const Case& c : cases) {
        const CommandLine command = parsed(c.arguments);
        EXPECT_EQ(command.action, CommandLine::Action::Error) << c.says.toStdString();
        // The whole text is compared, so a second complaint or a raw line break from the user's
        // argument would fail the row.
        EXPECT_EQ(command.text, "morvane: " + c.says + "\nTry 'morvane --help'.\n");
    }
}

TEST(CommandLineParse, TheScreensaverTakesItsWindowFromXscreensaver) {
    // The variable is read during the parse, so it must be set before the three calls. It is unset
    // before the checks, so that later parses in this process do not find it.
    qputenv("XSCREENSAVER_WINDOW", "0x1a00003");
    const CommandLine screensaver = parsed({"--screensaver"});
    const CommandLine hack = parsed({"--root"});
    const CommandLine window = parsed({"--run"});
    qunsetenv("XSCREENSAVER_WINDOW");
    EXPECT_TRUE(screensaver.screensaver);
    // The value is read as hexadecimal because of its 0x: 27262979 in decimal.
    EXPECT_EQ(screensaver.windowId, 0x1a00003u);
    EXPECT_TRUE(hack.screensaver) << "--root is --screensaver, as every hack takes it";
    EXPECT_EQ(hack.windowId, 0x1a00003u);
    EXPECT_FALSE(window.windowId) << "only a screensaver draws in XSCREENSAVER_WINDOW";
    // A plain decimal id is taken as well, and without --screensaver, when it is given as an
    // option.
    EXPECT_EQ(parsed({"--window-id", "4242"}).windowId, 4242u);

    // A window id that is no number is named where it came from.
    qputenv("XSCREENSAVER_WINDOW", "bogus");
    const CommandLine bogus = parsed({"--root"});
    qunsetenv("XSCREENSAVER_WINDOW");
    EXPECT_EQ(bogus.action, CommandLine::Action::Error);
    EXPECT_EQ(bogus.text, "morvane: XSCREENSAVER_WINDOW: 'bogus' is not a window id (a number, "
                          "decimal or 0x-hex).\nTry 'morvane --help'.\n");
}

TEST(CommandLineParse, HelpListsEveryOptionAndVersionNamesTheProgram) {
    const CommandLine help = parsed({"--help"});
    EXPECT_EQ(help.action, CommandLine::Action::Help);
    // The names are written out here, so an option added to the program is looked for in the help
    // only once it is added to this list.
    for (const char* option : {"--speed", "--zoom", "--lines", "--refresh", "--spacing",
                               "--colours", "--background", "--render", "--record", "--seed"})
        EXPECT_TRUE(help.text.contains(QLatin1String(option))) << option;
    EXPECT_EQ(parsed({"-v"}).text, QStringLiteral("morvane %1\n").arg(morvaneVersion));
}

// An argument that is not valid UTF-8 would reach the program as other characters, and so name
// another file: it is refused, its bytes shown as they are. Valid UTF-8 is taken exactly.
TEST(CommandLineParse, AnArgumentThatIsNotUtf8IsRefusedAndValidUtf8IsKept) {
    // This test does not go through parsed(), whose QString arguments are already decoded, so it
    // sets the name itself.
    QCoreApplication::setApplicationName(QStringLiteral("morvane"));
    struct Case {
        const char* argument;
        const char* shown;
    };
    // The byte e9 is é in Latin-1, but in UTF-8 it opens a sequence of three bytes that the dot
    // after it does not continue. The second literal is written in two pieces because a hex escape
    // takes in every hex digit that follows: \xaf directly before etc would swallow the e. In the
    // last row the escape byte is valid UTF-8 and yet is shown escaped, as it would otherwise act
    // on the terminal.
    const Case refused[] = {
        {"caf\xe9.png", "caf\\xe9.png"},
        {"\xc0\xaf"
         "etc.png",
         "\\xc0\\xafetc.png"},                                // an overlong '/'
        {"\xed\xa0\x80x.png", "\\xed\\xa0\\x80x.png"},        // a surrogate
        {"\xf4\x90\x80\x80.png", "\\xf4\\x90\\x80\\x80.png"}, // past U+10FFFF
        {"\x1b\xff.png", "\\x1b\\xff.png"},
    };
    for (const Case& c : refused) {
        // The count passed to parse must match this array, which has five entries and no null
        // pointer at its end.
        const char* argv[] = {"morvane", "--render", c.argument, "--passes", "5"};
        const CommandLine command = CommandLine::parse(5, argv);
        EXPECT_EQ(command.action, CommandLine::Action::Error) << c.shown;
        EXPECT_EQ(command.text.toStdString(),
                  QStringLiteral("morvane: '%1' is not valid UTF-8, so it cannot be taken exactly "
                                 "as it is.\nTry 'morvane --help'.\n")
                      .arg(QLatin1String(c.shown))
                      .toStdString());
    }
    // é takes two bytes here and the last character before the dot four, which become a pair of
    // surrogates in a QString.
    const char* argv[] = {"morvane", "--render", "caf\xc3\xa9 \xf0\x9f\x8c\x80.png", "--passes",
                          "5"};
    const CommandLine command = CommandLine::parse(5, argv);
    ASSERT_EQ(command.action, CommandLine::Action::Run) << command.text.toStdString();
    // Compared as bytes, so that an é rewritten as an e with a combining accent would count as a
    // change of name.
    EXPECT_EQ(command.renderPath.toUtf8(), QByteArray("caf\xc3\xa9 \xf0\x9f\x8c\x80.png"));
}

// A path in a message keeps its start and its end, where the file's name is, and where a reason
// repeats it, it is shortened there too; the line is printable whatever the reason holds.
TEST(CommandLineParse, APathInAMessageIsShortenedAndPrintable) {
    // 6 characters, then 300, then 13 for the file's name with its escape character as one: 319 in
    // all.
    const QString path = QStringLiteral("/home/") + QString(300, QLatin1Char('d')) +
                         QStringLiteral("/walk\x1b[2J.png");
    // The start kept is 20 characters, 6 and 14, and the end is 40, 27 and 13. Both the cut and
    // the count come before escaping, so the escape character counts as one although it is shown
    // as four.
    const QString shown = QStringLiteral("/home/") + QString(14, QLatin1Char('d')) +
                          QStringLiteral("\u2026") + QString(27, QLatin1Char('d')) +
                          QStringLiteral("/walk\\x1b[2J.png (319 characters)");
    EXPECT_EQ(shortened(path).toStdString(), shown.toStdString());
    // The reason holds the full path once more and ends in a line break; the path must come out
    // shortened in both places and the break as a visible \n.
    EXPECT_EQ(
        aboutFile(path, QStringLiteral("Existing file %1 is not writable\n").arg(path))
            .toStdString(),
        (shown + QStringLiteral(": Existing file ") + shown + QStringLiteral(" is not writable\\n"))
            .toStdString());
    // The paragraph separator stands last, where shortening keeps it, so the check of the ending
    // shows that it is escaped rather than cut away.
    const QByteArray line = terminalLine(QString(5000, QLatin1Char('r')) + QChar(u'\u2029'));
    EXPECT_LT(line.size(), 450);
    EXPECT_TRUE(line.endsWith("\\u2029\n")) << line.right(20).toStdString();
    // The one line break is the line's own end.
    EXPECT_EQ(line.count('\n'), 1);
    // A pair of surrogates is one character, never cut in two at either end.
    const QString pair = QString::fromUtf8("\xf0\x9f\x8c\x80");
    // 19 + 2 + 50 + 2 + 39 makes 112 UTF-16 units, the count shown. A start of 20 units would end
    // inside the first pair, so that pair is left out and 19 stay. An end of 40 would begin inside
    // the second pair, so that pair is kept whole and 41 stay.
    const QString around = QString(19, QLatin1Char('e')) + pair + QString(50, QLatin1Char('e')) +
                           pair + QString(39, QLatin1Char('e'));
    EXPECT_EQ(shortened(around).toStdString(),
              (QString(19, QLatin1Char('e')) + QStringLiteral("\u2026") + pair +
               QString(39, QLatin1Char('e')) + QStringLiteral(" (112 characters)"))
                  .toStdString());
}
