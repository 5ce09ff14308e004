#include "command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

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

} // namespace

CommandLine CommandLine::parse(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Watch a pixel wander at random and leave a coloured trail.\n\n"
                       "Qt's own options, such as -platform and -style, are accepted too."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and exits."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the version and exits."));
    parser.addOption(help);
    parser.addOption(version);
    addQtOptions(parser);
    // The parser names the program only once an application object exists; none does yet.
    const QString usage = parser.helpText().replace(QStringLiteral("<executable_name>"),
                                                    QCoreApplication::applicationName());

    CommandLine command;
    if (!parser.parse(arguments)) {
        command.action = Action::Error;
        command.text = parser.errorText();
    } else if (!parser.positionalArguments().isEmpty()) {
        command.action = Action::Error;
        command.text = QStringLiteral("Unexpected argument '%1'.")
                           .arg(parser.positionalArguments().constFirst());
    } else if (parser.isSet(help)) {
        command.action = Action::Help;
        command.text = usage;
    } else if (parser.isSet(version)) {
        command.action = Action::Version;
        command.text = QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                     QCoreApplication::applicationVersion());
    }
    if (command.action == Action::Error)
        command.text = QStringLiteral("%1: %2\n\n%3")
                           .arg(QCoreApplication::applicationName(), command.text, usage);
    command.platform = parser.value(QStringLiteral("platform"));
    return command;
}
