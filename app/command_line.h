#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for, read before any display is needed. Qt's own options
// (-platform, -style, -display ...) are known and left for the application object to act on.
struct CommandLine {
    enum class Action { Run, Help, Version, Error };

    Action action = Action::Run;
    // The help text, the version line, or the error followed by the usage.
    QString text;
    // The platform asked for with -platform, if any.
    QString platform;

    // Reads the program's arguments, the program name first.
    static CommandLine parse(const QStringList& arguments);
};
