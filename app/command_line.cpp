/*
 * Turns the program's arguments into a CommandLine value, without needing an application object.
 * The byte form of parse refuses arguments that are not UTF-8 and hands the rest to the list form,
 * which builds one Reader for one reading. The Reader's constructor registers the options with
 * Qt's parser; read then checks syntax, help and version, the walk's options and the window id, in
 * that order, filling one shared command. A refusal is recorded there as the first error and given
 * its help hint at the end. The application name has to be set beforehand, since usage and errors
 * show it.
 */
#include "app/command_line.h"

#include "app/printable.h"
#include "cli/walk_options.h"
#include "design/limits.h"
#include "design/options.h"
#include "design/version.h"
#include "record/recorder/file_formats.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

namespace {

using Action = CommandLine::Action;

// takesValue has to match Qt's own reading: with it wrong, the xcb of -platform xcb would count as
// a positional argument and be refused.
struct QtOption {
    const char* name;
    bool takesValue;
};

// The options that QGuiApplication and QApplication take themselves.
constexpr QtOption qtOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"geometry", true},
    {"qwindowicon", true},
    {"icon", true},
    {"qwindowtitle", true},
    {"title", true},
    {"session", true},
    {"display", true},
    {"name", true},
    {"style", true},
    {"stylesheet", true},
    {"qmljsdebugger", true},
    {"reverse", false},
    {"widgetcount", false},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
    {"testability", false},
};

// An option that takes one of a list of values, which --help lists.
struct ValueOption {
    QCommandLineOption option;
};

QString text(const char* latin1) {
    return QString::fromLatin1(latin1);
}

// The values the setting's option takes, as the shared reader lists them.
std::vector<QString> namesOf(const char* option) {
    std::vector<QString> names;
    for (const std::string& name : valueNamesOf(option))
        names.push_back(QString::fromStdString(name));
    return names;
}

// The names are joined onto the description, so "The speed" with names a and b reads "The speed:
// a, b." They are only shown here: Qt's parser does not refuse a value outside the list.
ValueOption valueOption(const char* name, const QString& valueName, const char* description,
                        const std::vector<QString>& names) {
    return {QCommandLineOption(
        text(name),
        text(description) + QStringLiteral(": ") +
            QStringList(names.begin(), names.end()).join(QStringLiteral(", ")) + QLatin1Char('.'),
        valueName)};
}

// A window id in decimal or, after 0x, in hexadecimal.
std::optional<quint64> windowIdFrom(const QString& id) {
    bool ok = false;
    // The prefix is cut off before the conversion, so 0x1F becomes 1F in base 16, which is 31, and
    // a bare 0x leaves an empty text that fails. Without the prefix the base is 10, so 1F fails
    // and 010 is ten. Zero is refused like a malformed number.
    const bool hex = id.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    const quint64 number = (hex ? id.mid(2) : id).toULongLong(&ok, hex ? 16 : 10);
    if (!ok || number == 0) return std::nullopt;
    return number;
}

// The error, then where to find the help, as GNU tools say it.
QString errorText(const QString& error) {
    // Both values go into one arg call, which fills the places in a single pass, so a %1 or %2
    // quoted in the error is not taken for a place.
    return QStringLiteral("%1: %2\nTry '%1 --help'.\n")
        .arg(QCoreApplication::applicationName(), printable(error));
}

// Every option the program takes, and reading them.
class Reader {
public:
    Reader();
    CommandLine read(const QStringList& arguments);

private:
    QCommandLineOption flag(const char* name, const char* description);
    QCommandLineOption valued(const char* name, const char* valueName, const char* description);
    QString parseError(const QStringList& arguments) const;
    void refuse(const QString& error);
    bool failed() const { return command.action == Action::Error; }
    // Help and version; false when the run goes on.
    bool readInformation();
    // The walk's options, with those of a --recipe, read as a page's address reads them.
    void readWalkOptions();
    // The options of --recipe's link, none given on the command line too; false when refused.
    bool addRecipe(std::vector<GivenOption>& given);
    void takeWalkOptions(WalkOptions options);
    void readWindowId();
    // The usage, named after the program.
    QString usage() const;

    // The parser keeps its own copies of the options; the members below serve afterwards as keys
    // for isSet and value. Their initialisers call flag and valued before the constructor's body
    // runs, so those two must not read members that are not yet initialised.
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Shows this help and exits.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Shows the version and exits.")};
    QCommandLineOption run = flag("run", "Starts the walk at once.");
    QCommandLineOption fullScreen =
        flag("full-screen", "Opens with the surface on the whole screen.");
    // Both names stand for one option, so isSet(screensaver) is true for --root as well.
    QCommandLineOption screensaver{
        {QStringLiteral("screensaver"), QStringLiteral("root")},
        QStringLiteral("Runs as a screensaver: full screen, walking at once (at Slow unless a "
                       "speed is given or was chosen before), until a key, a mouse button or a "
                       "mouse motion. Draws in XSCREENSAVER_WINDOW when it is set, as "
                       "xscreensaver's hacks do with --root.")};
    QCommandLineOption windowId =
        valued("window-id", "id",
               "Draws the running walk in this existing X11 window (decimal or 0x-hex) until it "
               "is destroyed or the program gets SIGTERM.");
    QCommandLineOption lines = flag("lines", "Marks are lines from a random point.");
    QCommandLineOption render =
        valued("render", "file.png",
               "Writes the picture after --passes passes from the start as a PNG file (its name "
               "ends in .png), at "
               "--zoom if given, without a display, and exits.");
    // Built directly rather than through valued, which takes plain const char* texts, because the
    // limit is worked into the description.
    QCommandLineOption passes{
        text("passes"), QStringLiteral("The passes --render runs: 1 to %1.").arg(largestPasses),
        text("n")};
    QCommandLineOption record{
        text("record"),
        QStringLiteral("Records --seconds of the walk at a capped --speed (Slow unless given), in "
                       "simulated time at 60 frames a second, as %1 by the file's extension (%2, "
                       "in any case), at --zoom if given, without a display, and exits.")
            .arg(QString::fromStdString(descriptionsOf(animationFormats)),
                 QString::fromStdString(extensionsOf(animationFormats))),
        QStringLiteral("file")};
    QCommandLineOption changes =
        valued("changes", "list",
               "The settings --render changes along its passes, each after so many passes, as "
               "a page's link writes them: 1000:draw=lines,5200:background=black.");
    QCommandLineOption recipe =
        valued("recipe", "link",
               "Takes the options a page's link names (its address, or the part from ? on), as "
               "the page reads them: with --render, the picture the page showed.");
    QCommandLineOption seconds{text("seconds"),
                               QStringLiteral("How long --record records: %1, in decimals.")
                                   .arg(QString::fromStdString(recordingSecondsRange())),
                               text("s")};
    QCommandLineOption seed{
        text("seed"),
        QStringLiteral("Makes the walk repeatable: it reseeds from n (0 to %1) plus the passes "
                       "made, so the same seed and options draw the same picture after the same "
                       "passes in --render, --record, the window and the page.")
            .arg(std::numeric_limits<quint64>::max()),
        text("n")};
    // These need no member each: readWalkOptions finds them in the parser by name.
    std::vector<ValueOption> settings;
    // Starts as Action::Run and stays so unless help, version or a refusal changes it.
    CommandLine command;
};

QCommandLineOption Reader::flag(const char* name, const char* description) {
    return QCommandLineOption(text(name), text(description));
}

QCommandLineOption Reader::valued(const char* name, const char* valueName,
                                  const char* description) {
    return QCommandLineOption(text(name), text(description), text(valueName));
}

Reader::Reader() {
    // With this mode -platform is one option, the same as --platform, rather than a run of single
    // letters. It also makes -hv one unknown option, not -h and -v together. It has to be set
    // before parse is called.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Watch a pixel wander at random and leave a coloured trail.\n\n"
                       "The options set this run only; Qt's own options, such as -platform and "
                       "-style, are accepted too."));
    // Shortens a list to its two ends for the value's name, so 1, 2 and 3 show as 1..3. The list
    // must not be empty, as front and back are read.
    const auto range = [](const std::vector<QString>& names) {
        return names.front() + QStringLiteral("..") + names.back();
    };
    settings.push_back(
        valueOption("speed", QStringLiteral("speed"), "The speed", namesOf("speed")));
    settings.push_back(valueOption("zoom", range(namesOf("zoom")),
                                   "The window's zoom, or the size of --render and --record",
                                   namesOf("zoom")));
    // The group's key is both the option's name and the key its values are looked up by, so the
    // two cannot drift apart.
    settings.push_back(valueOption(refreshGroup.key, QStringLiteral("when"),
                                   "When the surface clears", namesOf(refreshGroup.key)));
    settings.push_back(valueOption(spacingGroup.key, range(namesOf(spacingGroup.key)),
                                   "The length of one move in pixels", namesOf(spacingGroup.key)));
    settings.push_back(valueOption(colourGroup.key, QStringLiteral("set"),
                                   "The colours of the marks", namesOf(colourGroup.key)));
    settings.push_back(valueOption("background", QStringLiteral("colour"),
                                   "The surface's background", namesOf("background")));
    // The help lists options in the order they are added, so this list and the loop after it set
    // its layout.
    for (const QCommandLineOption* option :
         {&help, &version, &run, &fullScreen, &screensaver, &windowId, &lines, &render, &passes,
          &changes, &record, &seconds, &seed, &recipe})
        parser.addOption(*option);
    for (const ValueOption& setting : settings)
        parser.addOption(setting.option);
    // Registered so that parse accepts them instead of reporting them as unknown. Setting a value
    // name is what makes Qt's parser take the next argument as the value. Of these, only platform
    // and display are read back, at the end of read.
    for (const QtOption& qt : qtOptions) {
        QCommandLineOption option(text(qt.name));
        if (qt.takesValue) option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// Each step runs only if the one before found nothing to end on. So an unknown option or a stray
// argument is an error even beside --help, while a bad value, as in --window-id x --help, goes
// unnoticed and the help is shown.
CommandLine Reader::read(const QStringList& arguments) {
    if (!parser.parse(arguments)) {
        refuse(parseError(arguments));
    } else if (!parser.positionalArguments().isEmpty()) {
        refuse(QStringLiteral("Unexpected argument '%1'.")
                   .arg(shortened(parser.positionalArguments().constFirst())));
    } else if (!readInformation()) {
        readWalkOptions();
        // readWindowId looks at command.screensaver, so the flags are stored before it is called.
        command.fullScreen = parser.isSet(fullScreen);
        command.screensaver = parser.isSet(screensaver);
        if (!failed()) readWindowId();
    }
    // The hint is added once, here, so refuse takes the bare message and its callers must not add
    // the hint themselves.
    if (failed()) command.text = errorText(command.text);
    // Read whatever the outcome. An option not given yields an empty text, and one given twice its
    // last value.
    command.platform = parser.value(QStringLiteral("platform"));
    command.display = parser.value(QStringLiteral("display"));
    return command;
}

// The first unknown option as it was typed, which Qt's own text leaves out when its name is
// empty, as in --=; Qt's text for any other error.
QString Reader::parseError(const QStringList& arguments) const {
    const QStringList unknown = parser.unknownOptionNames();
    if (unknown.isEmpty()) return parser.errorText();
    for (const QString& argument : arguments.mid(1)) {
        if (!argument.startsWith(QLatin1Char('-'))) continue;
        QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        // Without an equals sign indexOf gives -1, and left(-1) keeps the whole name. So
        // --colr=red gives colr, and --= gives an empty name, which can still be found among the
        // unknown ones.
        name = name.left(name.indexOf(QLatin1Char('=')));
        if (unknown.contains(name))
            return QStringLiteral("Unknown option '%1'.").arg(shortened(argument));
    }
    // Reached when no argument matches; the name is then shown without its dashes.
    return QStringLiteral("Unknown option '%1'.").arg(shortened(unknown.constFirst()));
}

// The first error wins and later ones are dropped, so code that goes on after a refusal cannot
// hide its cause.
void Reader::refuse(const QString& error) {
    if (failed()) return;
    command.action = Action::Error;
    command.text = error;
}

// Help wins when both are given. The result relies on the action still being Run on entry, which
// holds because read calls this before anything else has changed it.
bool Reader::readInformation() {
    if (parser.isSet(help)) {
        command.action = Action::Help;
        command.text = usage();
    } else if (parser.isSet(version)) {
        command.action = Action::Version;
        command.text = QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                     QLatin1String(morvaneVersion));
    }
    return command.action != Action::Run;
}

// The parser names the program only once an application object exists; none does yet.
QString Reader::usage() const {
    return parser.helpText().replace(QStringLiteral("<executable_name>"),
                                     QCoreApplication::applicationName());
}

// The walk's options in the order the shared reader checks them; render is the command line's own.
void Reader::readWalkOptions() {
    std::vector<GivenOption> given;
    for (const std::string_view name : recipeOptionNames())
        if (parser.isSet(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()))))
            given.push_back({std::string(name), std::nullopt});
    if (parser.isSet(render)) given.push_back({"render", std::nullopt});
    // A flag has no values, so its value stays nullopt, while --seed= has one empty value and
    // passes on an empty string, which the shared reader can tell from a flag. An option given
    // twice passes on its last value.
    for (GivenOption& option : given)
        if (const QString name = QString::fromStdString(option.name);
            !parser.values(name).isEmpty())
            option.value = parser.value(name).toStdString();
    // Added after the values are taken from the parser, since the recipe's options bring their
    // own.
    if (parser.isSet(recipe) && !addRecipe(given)) return;
    // The leading :: picks the shared function; the bare name would find this method.
    WalkOptionsRead read =
        ::readWalkOptions(given, OptionSource::commandLine, {pictureFormats, animationFormats});
    // The offending value goes in place of %1. With replace, a text that has no %1 passes
    // unchanged, where arg would print a warning.
    if (!read.problem.empty())
        return refuse(QString::fromStdString(read.problem.text)
                          .replace(QStringLiteral("%1"),
                                   shortened(QString::fromStdString(read.problem.value))));
    takeWalkOptions(std::move(read.options));
}

// Neither side overrides the other: an option named by both the link and the command line is
// refused, even when the two values agree. The link's options are inserted only once all have
// passed, so a refusal leaves given as it was. The check compares with the command line's options
// alone, so it would not see one repeated within the link.
bool Reader::addRecipe(std::vector<GivenOption>& given) {
    const RecipeOptions recipeGiven = optionsOfRecipe(parser.value(recipe).toStdString());
    if (!recipeGiven.problem.empty()) {
        refuse(QStringLiteral("--recipe: ") +
               QString::fromStdString(recipeGiven.problem.text)
                   .replace(QStringLiteral("%1"),
                            shortened(QString::fromStdString(recipeGiven.problem.value))));
        return false;
    }
    for (const GivenOption& option : recipeGiven.given) {
        if (std::ranges::any_of(given,
                                [&](const GivenOption& g) { return g.name == option.name; })) {
            refuse(QStringLiteral("--recipe: --%1 is given on the command line too.")
                       .arg(QString::fromStdString(option.name)));
            return false;
        }
    }
    given.insert(given.end(), recipeGiven.given.begin(), recipeGiven.given.end());
    return true;
}

// Called only when the shared reader found no problem. The options come by value so that their
// lists can be moved into command.
void Reader::takeWalkOptions(WalkOptions options) {
    command.speed = options.speed;
    command.zoom = options.zoom;
    command.options = std::move(options.choices);
    command.background = options.background;
    command.run = options.run;
    command.seed = options.seed;
    command.renderPath = QString::fromStdString(options.renderPath);
    command.passes = options.passes;
    command.changes = std::move(options.changes);
    command.recordPath = QString::fromStdString(options.recordPath);
    command.seconds = options.seconds;
}

// --window-id, or with --screensaver the window xscreensaver names; either named as given.
void Reader::readWindowId() {
    QString id = parser.value(windowId);
    QString source = QStringLiteral("--window-id");
    // The environment counts only with --screensaver and without --window-id, so the variable has
    // no effect on an ordinary run.
    if (!parser.isSet(windowId) && command.screensaver) {
        id = qEnvironmentVariable("XSCREENSAVER_WINDOW");
        source = QStringLiteral("XSCREENSAVER_WINDOW");
    }
    // An unset or empty variable means that no window was named and is no error. An empty
    // --window-id= does get past here, and windowIdFrom refuses it.
    if (!parser.isSet(windowId) && id.isEmpty()) return;
    command.windowId = windowIdFrom(id);
    if (!command.windowId)
        refuse(QStringLiteral("%1: '%2' is not a window id (a number, decimal or 0x-hex).")
                   .arg(source, shortened(id)));
}

} // namespace

CommandLine CommandLine::parse(const QStringList& arguments) {
    return Reader().read(arguments);
}

CommandLine CommandLine::parse(int argc, const char* const argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        // Bytes that are not UTF-8 are replaced while decoding, so encoding again does not give
        // them back: a lone FF byte becomes U+FFFD, which encodes as the three bytes EF BF BD.
        const QByteArray bytes(argv[i]);
        const QString argument = QString::fromUtf8(bytes);
        if (argument.toUtf8() != bytes) {
            // No Reader exists yet, so the result is made by hand: the first such argument ends
            // the reading, even with --help present, and platform and display stay empty.
            CommandLine refused;
            refused.action = Action::Error;
            refused.text = errorText(
                QStringLiteral("'%1' is not valid UTF-8, so it cannot be taken exactly as it is.")
                    .arg(shortened(printableBytes(bytes))));
            return refused;
        }
        arguments << argument;
    }
    return parse(arguments);
}
