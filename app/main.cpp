#include "command_line.h"
#include "display_start_guard.h"
#include "form1.h"
#include "quit_signals.h"
#include "random_source.h"
#include "version.h"
#include "walk_state.h"

#include <QApplication>
#include <cstdio>
#include <memory>

namespace {

QStringList argumentsOf(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("morvane"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(morvaneVersion));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.morvane.Morvane"));

    const CommandLine command = CommandLine::parse(argumentsOf(argc, argv));
    switch (command.action) {
    case CommandLine::Action::Help:
    case CommandLine::Action::Version:
        print(stdout, command.text);
        return 0;
    case CommandLine::Action::Error:
        print(stderr, command.text);
        return 2;
    case CommandLine::Action::Run:
        break;
    }

    std::unique_ptr<QApplication> application;
    {
        DisplayStartGuard guard(command.platform);
        application = std::make_unique<QApplication>(argc, argv);
    }
    RandomSource random;
    WalkState state;
    Form1 window(state, random);
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::received, &QApplication::closeAllWindows);
    window.show();
    return application->exec();
}
