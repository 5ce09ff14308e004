#include "command_line.h"

#include "form1.h"
#include "morvane_menu.h"
#include "speeds.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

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

void addQtOptions(QCommandLineParser& parser) {
    for (const QtOption& qt : qtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        if (qt.takesValue) option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// A value an option takes, and the menu item (or number) it stands for.
struct Value {
    QString name;
    QString item;
    int number = 0;
};

struct ValueOption {
    QCommandLineOption option;
    std::vector<Value> values;
};

std::vector<Value> speedValues() {
    std::vector<Value> values;
    for (const Speed& speed : speeds)
        values.push_back({QString::fromLatin1(speed.caption).toLower(), {}, speed.passesPerSecond});
    return values;
}

std::vector<Value> numbered(const char* item, int last) {
    std::vector<Value> values;
    for (int n = 1; n <= last; ++n)
        values.push_back({QString::number(n), QString::fromLatin1(item) + QString::number(n), n});
    return values;
}

std::vector<Value> backgroundValues() {
    std::vector<Value> values;
    const QStringList captions = MorvaneMenu::backgroundCaptions();
    for (qsizetype i = 0; i < captions.size(); ++i)
        values.push_back({captions[i].toLower(), QStringLiteral("mnuBGColorSetting%1").arg(i + 1)});
    std::ranges::sort(values, {}, &Value::name);
    return values;
}

QString namesOf(const std::vector<Value>& values, const QString& separator) {
    QStringList names;
    for (const Value& value : values)
        names << value.name;
    return names.join(separator);
}

ValueOption valueOption(const char* name, const char* valueName, const char* description,
                        std::vector<Value> values) {
    QCommandLineOption option(QString::fromLatin1(name),
                              QString::fromLatin1(description) + QStringLiteral(": ") +
                                  namesOf(values, QStringLiteral(", ")) + QLatin1Char('.'),
                              QString::fromLatin1(valueName));
    return {option, std::move(values)};
}

// A window id in decimal or, after 0x, in hexadecimal.
std::optional<quint64> windowIdFrom(const QString& text) {
    bool ok = false;
    const bool hex = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    const quint64 id = (hex ? text.mid(2) : text).toULongLong(&ok, hex ? 16 : 10);
    if (!ok || id == 0) return std::nullopt;
    return id;
}

// A whole number from 0 to 2^64 - 1, in decimal digits alone.
std::optional<quint64> seedFrom(const QString& text) {
    if (text.isEmpty() || !std::ranges::all_of(text, [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    bool ok = false;
    const quint64 seed = text.toULongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return seed;
}

// --render with --passes, or --record with --seconds and a capped speed; either with --seed.
void readHeadless(const QCommandLineParser& parser, const QCommandLineOption& render,
                  const QCommandLineOption& passes, const QCommandLineOption& record,
                  const QCommandLineOption& seconds, const QCommandLineOption& seed,
                  CommandLine& command, const std::function<void(const QString&)>& refuse) {
    if (parser.isSet(seed) && !parser.isSet(render) && !parser.isSet(record))
        return refuse("--seed goes with --render or --record.");
    if (parser.isSet(seed)) {
        command.seed = seedFrom(parser.value(seed));
        if (!command.seed)
            return refuse(QStringLiteral("--seed: '%1' is not a whole number from 0 to "
                                         "18446744073709551615.")
                              .arg(parser.value(seed)));
    }
    if (parser.isSet(passes) && !parser.isSet(render))
        return refuse("--passes goes with --render.");
    if (parser.isSet(seconds) && !parser.isSet(record))
        return refuse("--seconds goes with --record.");
    if (parser.isSet(render) && parser.isSet(record))
        return refuse("--render and --record cannot be given together.");
    if (parser.isSet(render)) {
        bool ok = false;
        command.passes = parser.value(passes).toLongLong(&ok);
        if (!ok || command.passes <= 0)
            return refuse(QStringLiteral("--passes: '%1' is not a whole number of 1 or more.")
                              .arg(parser.value(passes)));
        command.renderPath = parser.value(render);
    }
    if (parser.isSet(record)) {
        bool ok = false;
        command.seconds = parser.value(seconds).toDouble(&ok);
        if (!ok || command.seconds < 0.1 || command.seconds > 600)
            return refuse(QStringLiteral("--seconds: '%1' is not a number from 0.1 to 600.")
                              .arg(parser.value(seconds)));
        if (command.speed == fullSpeed)
            return refuse("--record: the speed must be fast, medium, slow or crawl, not full.");
        command.recordPath = parser.value(record);
    }
}

} // namespace

CommandLine CommandLine::parse(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Watch a pixel wander at random and leave a coloured trail.\n\n"
                       "The options set this run only; Qt's own options, such as -platform and "
                       "-style, are accepted too."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and exits."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the version and exits."));
    const QCommandLineOption run(QStringLiteral("run"), QStringLiteral("Starts the walk at once."));
    const QCommandLineOption fullScreen(
        QStringLiteral("full-screen"),
        QStringLiteral("Opens with the surface on the whole screen."));
    const QCommandLineOption screensaver(
        QStringLiteral("screensaver"),
        QStringLiteral("Runs as a screensaver: full screen, walking at once (at Slow unless a "
                       "speed is given or was chosen before), until a key, a mouse button or a "
                       "mouse motion. Draws in XSCREENSAVER_WINDOW when it is set."));
    const QCommandLineOption windowId(
        QStringLiteral("window-id"),
        QStringLiteral("Draws the running walk in this existing X11 window (decimal or 0x-hex) "
                       "until it is destroyed or the program gets SIGTERM."),
        QStringLiteral("id"));
    const QCommandLineOption lines(QStringLiteral("lines"),
                                   QStringLiteral("Marks are lines from a random point."));
    const QCommandLineOption render(
        QStringLiteral("render"),
        QStringLiteral("Writes the picture after --passes passes from the start as a PNG file, "
                       "without a display, and exits."),
        QStringLiteral("file.png"));
    const QCommandLineOption passes(QStringLiteral("passes"),
                                    QStringLiteral("The passes --render runs: 1 or more."),
                                    QStringLiteral("n"));
    const QCommandLineOption record(
        QStringLiteral("record"),
        QStringLiteral("Records --seconds of the walk at a capped --speed (Slow unless given), "
                       "in simulated time at 60 frames a second, as an animated GIF, without a "
                       "display, and exits."),
        QStringLiteral("file.gif"));
    const QCommandLineOption seconds(QStringLiteral("seconds"),
                                     QStringLiteral("How long --record records: 0.1 to 600."),
                                     QStringLiteral("s"));
    const QCommandLineOption seed(
        QStringLiteral("seed"),
        QStringLiteral("Makes --render and --record repeatable: the walk reseeds from a "
                       "simulated clock that starts at n (0 to 18446744073709551615), so the "
                       "same seed and options write the same file."),
        QStringLiteral("n"));
    ValueOption valued[] = {
        valueOption("speed", "speed", "The speed", speedValues()),
        valueOption("zoom", "1..4", "The window's zoom", numbered("mnuZoom", Form1::largestZoom)),
        valueOption("refresh", "when", "When the surface clears",
                    {{QStringLiteral("never"), QStringLiteral("mnuRefreshi3")},
                     {QStringLiteral("always"), QStringLiteral("mnuRefreshi2")},
                     {QStringLiteral("on-wrap"), QStringLiteral("mnuRefreshi1")}}),
        valueOption("spacing", "1..6", "The length of one move in pixels",
                    numbered("mnuPixelspacing", 6)),
        valueOption("colours", "set", "The colours of the marks",
                    {{QStringLiteral("qbasic"), QStringLiteral("mnuColorPic1")},
                     {QStringLiteral("bright"), QStringLiteral("mnuColorPic2")}}),
        valueOption("background", "colour", "The surface's background", backgroundValues()),
    };
    parser.addOption(help);
    parser.addOption(version);
    for (const auto* option : {&run, &fullScreen, &screensaver, &windowId, &lines, &render, &passes,
                               &record, &seconds, &seed})
        parser.addOption(*option);
    for (const ValueOption& option : valued)
        parser.addOption(option.option);
    addQtOptions(parser);
    // The parser names the program only once an application object exists; none does yet.
    const QString usage = parser.helpText().replace(QStringLiteral("<executable_name>"),
                                                    QCoreApplication::applicationName());

    CommandLine command;
    const auto refuse = [&](const QString& error) {
        command.action = Action::Error;
        command.text = error;
    };
    if (!parser.parse(arguments)) {
        refuse(parser.errorText());
    } else if (!parser.positionalArguments().isEmpty()) {
        refuse(QStringLiteral("Unexpected argument '%1'.")
                   .arg(parser.positionalArguments().constFirst()));
    } else if (parser.isSet(help)) {
        command.action = Action::Help;
        command.text = usage;
    } else if (parser.isSet(version)) {
        command.action = Action::Version;
        command.text = QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                     QCoreApplication::applicationVersion());
    }
    if (command.action == Action::Run) {
        for (const ValueOption& option : valued) {
            const QString name = option.option.names().constFirst();
            if (!parser.isSet(option.option)) continue;
            const QString given = parser.value(option.option);
            const auto value = std::ranges::find(option.values, given.toLower(), &Value::name);
            if (value == option.values.end()) {
                refuse(QStringLiteral("--%1: '%2' is not one of %3.")
                           .arg(name, given, namesOf(option.values, QStringLiteral(", "))));
                break;
            }
            if (name == QLatin1String("speed"))
                command.speed = value->number;
            else if (name == QLatin1String("zoom"))
                command.zoom = value->number;
            else
                command.choices << value->item;
        }
        if (parser.isSet(lines)) command.choices.prepend(QStringLiteral("mnuLines"));
        command.run = parser.isSet(run);
        command.fullScreen = parser.isSet(fullScreen);
        command.screensaver = parser.isSet(screensaver);
        if (command.action == Action::Run)
            readHeadless(parser, render, passes, record, seconds, seed, command, refuse);
        QString id = parser.value(windowId);
        if (id.isEmpty() && command.screensaver) id = qEnvironmentVariable("XSCREENSAVER_WINDOW");
        if (!id.isEmpty()) {
            command.windowId = windowIdFrom(id);
            if (!command.windowId)
                refuse(QStringLiteral("--window-id: '%1' is not a window id (a number, decimal "
                                      "or 0x-hex).")
                           .arg(id));
        }
    }
    if (command.action == Action::Error)
        command.text = QStringLiteral("%1: %2\nTry '%1 --help'.\n")
                           .arg(QCoreApplication::applicationName(), command.text);
    command.platform = parser.value(QStringLiteral("platform"));
    return command;
}
