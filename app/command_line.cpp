#include "app/command_line.h"

#include "app/printable.h"
#include "design/backgrounds.h"
#include "design/limits.h"
#include "design/options.h"
#include "design/speeds.h"
#include "design/version.h"
#include "design/zoom.h"
#include "record/file_formats.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QUrlQuery>
#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

namespace {

using Action = CommandLine::Action;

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

// A value an option takes, and what it sets.
struct Value {
    QString name;
    std::function<void(CommandLine&)> apply;
};

struct ValueOption {
    QCommandLineOption option;
    std::vector<Value> values;
};

QString text(const char* latin1) {
    return QString::fromLatin1(latin1);
}

std::vector<Value> speedValues() {
    std::vector<Value> values;
    for (const Speed& speed : speeds)
        values.push_back({text(speed.key), [rate = speed.passesPerSecond](CommandLine& command) {
                              command.speed = rate;
                          }});
    return values;
}

std::vector<Value> zoomValues() {
    std::vector<Value> values;
    for (int factor = smallestZoom; factor <= largestZoom; ++factor)
        values.push_back(
            {QString::number(factor), [factor](CommandLine& command) { command.zoom = factor; }});
    return values;
}

std::vector<Value> optionValues(const OptionGroup& group) {
    std::vector<Value> values;
    for (const OptionChoice& choice : group.choices)
        values.push_back({text(choice.key),
                          [&choice](CommandLine& command) { command.options.push_back(&choice); }});
    return values;
}

std::vector<Value> backgroundValues() {
    std::vector<Value> values;
    for (int choice = 1; choice <= static_cast<int>(backgrounds.size()); ++choice)
        values.push_back({text(backgrounds[static_cast<std::size_t>(choice - 1)].key),
                          [choice](CommandLine& command) { command.background = choice; }});
    std::ranges::sort(values, {}, &Value::name);
    return values;
}

QString namesOf(const std::vector<Value>& values) {
    QStringList names;
    for (const Value& value : values)
        names << value.name;
    return names.join(QStringLiteral(", "));
}

ValueOption valueOption(const char* name, const char* valueName, const char* description,
                        std::vector<Value> values) {
    QCommandLineOption option(
        text(name), text(description) + QStringLiteral(": ") + namesOf(values) + QLatin1Char('.'),
        text(valueName));
    return {option, std::move(values)};
}

// A window id in decimal or, after 0x, in hexadecimal.
std::optional<quint64> windowIdFrom(const QString& id) {
    bool ok = false;
    const bool hex = id.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    const quint64 number = (hex ? id.mid(2) : id).toULongLong(&ok, hex ? 16 : 10);
    if (!ok || number == 0) return std::nullopt;
    return number;
}

// A whole number from 0 to 2^64 - 1, in decimal digits alone.
std::optional<quint64> seedFrom(const QString& digits) {
    if (digits.isEmpty() || !std::ranges::all_of(digits, [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    bool ok = false;
    const quint64 seed = digits.toULongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return seed;
}

// The error, then where to find the help, as GNU tools say it.
QString errorText(const QString& error) {
    return QStringLiteral("%1: %2\nTry '%1 --help'.\n")
        .arg(QCoreApplication::applicationName(), printable(error));
}

// Every option the program takes, and reading them.
class Reader {
public:
    Reader();
    CommandLine read(const QStringList& arguments);

private:
    // The arguments with a --recipe's page address read as the options it names, or none and
    // the reason.
    std::optional<QStringList> withRecipe(const QStringList& arguments);
    QCommandLineOption flag(const char* name, const char* description);
    QCommandLineOption valued(const char* name, const char* valueName, const char* description);
    QString parseError(const QStringList& arguments) const;
    void refuse(const QString& error);
    bool failed() const { return command.action == Action::Error; }
    // Help and version; false when the run goes on.
    bool readInformation();
    void readSettings();
    void readHeadless();
    void readRender();
    void readChanges();
    void readRecord();
    void readSeed();
    void readWindowId();
    // The usage, named after the program.
    QString usage() const;

    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Shows this help and exits.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Shows the version and exits.")};
    QCommandLineOption run = flag("run", "Starts the walk at once.");
    QCommandLineOption fullScreen =
        flag("full-screen", "Opens with the surface on the whole screen.");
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
    QCommandLineOption seconds =
        valued("seconds", "s", "How long --record records: 0.1 to 600, in decimals.");
    QCommandLineOption seed =
        valued("seed", "n",
               "Makes the walk repeatable: it reseeds from n (0 to 18446744073709551615) plus "
               "the passes made, so the same seed and options draw the same picture after the "
               "same passes in --render, --record, the window and the page.");
    std::vector<ValueOption> settings;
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
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Watch a pixel wander at random and leave a coloured trail.\n\n"
                       "The options set this run only; Qt's own options, such as -platform and "
                       "-style, are accepted too."));
    settings.push_back(valueOption("speed", "speed", "The speed", speedValues()));
    settings.push_back(valueOption(
        "zoom", "1..4", "The window's zoom, or the size of --render and --record", zoomValues()));
    settings.push_back(valueOption(refreshGroup.key, "when", "When the surface clears",
                                   optionValues(refreshGroup)));
    settings.push_back(valueOption(spacingGroup.key, "1..6", "The length of one move in pixels",
                                   optionValues(spacingGroup)));
    settings.push_back(
        valueOption(colourGroup.key, "set", "The colours of the marks", optionValues(colourGroup)));
    settings.push_back(
        valueOption("background", "colour", "The surface's background", backgroundValues()));
    for (const QCommandLineOption* option :
         {&help, &version, &run, &fullScreen, &screensaver, &windowId, &lines, &render, &passes,
          &changes, &record, &seconds, &seed, &recipe})
        parser.addOption(*option);
    for (const ValueOption& setting : settings)
        parser.addOption(setting.option);
    for (const QtOption& qt : qtOptions) {
        QCommandLineOption option(text(qt.name));
        if (qt.takesValue) option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

CommandLine Reader::read(const QStringList& given) {
    const std::optional<QStringList> arguments = withRecipe(given);
    if (!arguments) {
        // The recipe's reason stands.
    } else if (!parser.parse(*arguments)) {
        refuse(parseError(*arguments));
    } else if (!parser.positionalArguments().isEmpty()) {
        refuse(QStringLiteral("Unexpected argument '%1'.")
                   .arg(shortened(parser.positionalArguments().constFirst())));
    } else if (!readInformation()) {
        readSettings();
        if (!failed()) readHeadless();
        if (!failed()) readWindowId();
    }
    if (failed()) command.text = errorText(command.text);
    command.platform = parser.value(QStringLiteral("platform"));
    command.display = parser.value(QStringLiteral("display"));
    return command;
}

// The options a page's address may name, as it names them.
constexpr std::string_view recipeOptions[] = {
    "seed",       "speed",  "zoom",    "lines", "refresh", "spacing", "colours",
    "background", "passes", "changes", "run",   "record",  "seconds"};

std::optional<QStringList> Reader::withRecipe(const QStringList& arguments) {
    if (!parser.parse(arguments) || !parser.isSet(recipe)) return arguments;
    QString link = parser.value(recipe);
    link = link.left(link.indexOf(QLatin1Char('#')));
    link = link.mid(link.indexOf(QLatin1Char('?')) + 1);
    QStringList options;
    for (const auto& [name, value] : QUrlQuery(link).queryItems(QUrl::FullyDecoded)) {
        if (std::ranges::find(recipeOptions, name.toStdString()) == std::end(recipeOptions)) {
            refuse(QStringLiteral("--recipe: unknown option '%1'.").arg(shortened(name)));
            return std::nullopt;
        }
        if (parser.isSet(name)) {
            refuse(QStringLiteral("--recipe: --%1 is given on the command line too.").arg(name));
            return std::nullopt;
        }
        options << QStringLiteral("--") + name;
        if (!value.isEmpty()) options << value;
    }
    return arguments + options;
}

// The first unknown option as it was typed, which Qt's own text leaves out when its name is
// empty, as in --=; Qt's text for any other error.
QString Reader::parseError(const QStringList& arguments) const {
    const QStringList unknown = parser.unknownOptionNames();
    if (unknown.isEmpty()) return parser.errorText();
    for (const QString& argument : arguments.mid(1)) {
        if (!argument.startsWith(QLatin1Char('-'))) continue;
        QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        name = name.left(name.indexOf(QLatin1Char('=')));
        if (unknown.contains(name))
            return QStringLiteral("Unknown option '%1'.").arg(shortened(argument));
    }
    return QStringLiteral("Unknown option '%1'.").arg(shortened(unknown.constFirst()));
}

void Reader::refuse(const QString& error) {
    if (failed()) return;
    command.action = Action::Error;
    command.text = error;
}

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

void Reader::readSettings() {
    if (parser.isSet(lines)) command.options.push_back(&linesChoice);
    for (const ValueOption& setting : settings) {
        if (!parser.isSet(setting.option)) continue;
        const QString given = parser.value(setting.option);
        const auto value = std::ranges::find(setting.values, given.toLower(), &Value::name);
        if (value == setting.values.end())
            return refuse(QStringLiteral("--%1: '%2' is not one of %3.")
                              .arg(setting.option.names().constFirst(), shortened(given),
                                   namesOf(setting.values)));
        value->apply(command);
    }
    command.run = parser.isSet(run);
    command.fullScreen = parser.isSet(fullScreen);
    command.screensaver = parser.isSet(screensaver);
}

// --render with --passes, or --record with --seconds and a capped speed; any run with --seed.
void Reader::readHeadless() {
    if (parser.isSet(passes) && !parser.isSet(render))
        return refuse(QStringLiteral("--passes goes with --render."));
    if (parser.isSet(seconds) && !parser.isSet(record))
        return refuse(QStringLiteral("--seconds goes with --record."));
    if (parser.isSet(render) && parser.isSet(record))
        return refuse(QStringLiteral("--render and --record cannot be given together."));
    readSeed();
    if (parser.isSet(changes) && !parser.isSet(render))
        return refuse(QStringLiteral("--changes goes with --render."));
    if (parser.isSet(render)) readRender();
    if (parser.isSet(changes) && !failed()) readChanges();
    if (parser.isSet(record)) readRecord();
}

void Reader::readSeed() {
    if (!parser.isSet(seed)) return;
    command.seed = seedFrom(parser.value(seed));
    if (!command.seed)
        refuse(QStringLiteral("--seed: '%1' is not a whole number from 0 to "
                              "18446744073709551615.")
                   .arg(shortened(parser.value(seed))));
}

void Reader::readRender() {
    const QString given = parser.value(passes);
    const bool digits =
        !given.isEmpty() && std::ranges::all_of(given, [](QChar c) { return c.isDigit(); });
    bool ok = false;
    command.passes = given.toLongLong(&ok);
    if (digits && (!ok || command.passes > largestPasses))
        return refuse(QStringLiteral("--passes: '%1' is too many: %2 at the most.")
                          .arg(shortened(given))
                          .arg(largestPasses));
    if (!digits || command.passes <= 0)
        return refuse(QStringLiteral("--passes: '%1' is not a whole number from 1 to %2.")
                          .arg(shortened(given))
                          .arg(largestPasses));
    const QString path = parser.value(render);
    if (!formatOfPath(path.toStdString(), pictureFormats))
        return refuse(
            QStringLiteral("--render: '%1' does not end in %2.")
                .arg(shortened(path), QString::fromStdString(extensionsOf(pictureFormats))));
    command.renderPath = path;
}

void Reader::readChanges() {
    WalkChanges::Read read = WalkChanges::read(parser.value(changes).toStdString(),
                                               static_cast<std::uint64_t>(command.passes));
    if (!read.error.empty()) return refuse(QString::fromStdString(read.error));
    command.changes = std::move(read.changes);
}

void Reader::readRecord() {
    if (!parser.isSet(seconds))
        return refuse(QStringLiteral("--record needs --seconds: how long to record, 0.1 to 600."));
    // Digits with a decimal point at most, as --help shows them: no exponent, sign or space.
    static const QRegularExpression decimal(QStringLiteral("^([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    const bool written = decimal.match(parser.value(seconds)).hasMatch();
    command.seconds = parser.value(seconds).toDouble();
    if (!written || !(command.seconds >= 0.1 && command.seconds <= 600))
        return refuse(QStringLiteral("--seconds: '%1' is not a number from 0.1 to 600.")
                          .arg(shortened(parser.value(seconds))));
    if (command.speed == fullSpeed)
        return refuse(
            QStringLiteral("--record: the speed must be fast, medium, slow or crawl, not full."));
    const QString path = parser.value(record);
    if (!formatOfPath(path.toStdString(), animationFormats))
        return refuse(
            QStringLiteral("--record: '%1' does not end in %2.")
                .arg(shortened(path), QString::fromStdString(extensionsOf(animationFormats))));
    command.recordPath = path;
}

// --window-id, or with --screensaver the window xscreensaver names; either named as given.
void Reader::readWindowId() {
    QString id = parser.value(windowId);
    QString source = QStringLiteral("--window-id");
    if (!parser.isSet(windowId) && command.screensaver) {
        id = qEnvironmentVariable("XSCREENSAVER_WINDOW");
        source = QStringLiteral("XSCREENSAVER_WINDOW");
    }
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
        const QByteArray bytes(argv[i]);
        const QString argument = QString::fromUtf8(bytes);
        if (argument.toUtf8() != bytes) {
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
