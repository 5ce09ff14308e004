#include "app/c_frame.h"
#include "app/command_line.h"
#include "app/display_start_guard.h"
#include "app/headless.h"
#include "app/printable.h"
#include "app/quit_signals.h"
#include "app/screen_scaling.h"
#include "app/simulated_clock.h"
#include "design/options.h"
#include "design/version.h"
#include "record/encoding/released_memory.h"
#include "screensaver/foreign_window.h"
#include "session/walk_session.h"
#include "window/full_screen_view.h"
#include "window/main_window.h"

#include <QApplication>
#include <cstdio>
#include <memory>

namespace {

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toUtf8().constData(), stream);
}

// A line of the program's own on the terminal, printable.
void say(const QString& message) {
    std::fputs(terminalLine(message).constData(), stderr);
}

// Ends the event loop at once, with status 0, without asking the windows to close: what a
// screensaver does on input or SIGTERM, and when the window it draws in is gone.
void endNow() {
    QCoreApplication::exit(0);
}

// What the command line sets for this run, through the session: the design's settings, and the
// speed and the zoom without keeping them. The window, if there is one, takes the largest zoom up
// to the one asked for that fits its screen.
void applySettings(WalkSession& session, const CommandLine& command, const MainWindow* window) {
    for (const OptionChoice* option : command.options)
        session.choose(*option);
    if (command.background) session.setBackground(*command.background);
    if (command.speed) session.setSpeed(*command.speed);
    if (command.zoom) session.setZoom(window ? window->fittingZoom(*command.zoom) : *command.zoom);
}

// What the walk is shown for, which sets its speed until one is given.
WalkSession::Purpose purposeOf(const CommandLine& command) {
    if (!command.recordPath.isEmpty()) return WalkSession::Purpose::recording;
    if (command.screensaver || command.windowId) return WalkSession::Purpose::screensaver;
    return WalkSession::Purpose::window;
}

// Renders or records on the session alone: no platform is loaded and no display is needed.
int runWithoutADisplay(int argc, char* argv[], const CommandLine& command) {
    QCoreApplication application(argc, argv);
    // Recording runs on simulated time, which it moves itself.
    const FrameSchedule::Clock clock =
        command.recordPath.isEmpty() ? &FrameSchedule::steadyClock : &SimulatedClock::now;
    WalkSession session(clock, command.seed, purposeOf(command));
    session.startUp();
    applySettings(session, command, nullptr);
    return runHeadless(session, command);
}

} // namespace

namespace {

// Binds the unwinder's own symbols while there is memory to: the system binds them at the first
// exception thrown, and without memory that binding crashes where a bad_alloc was to be caught.
// The exception goes through a frame of C too, whose personality routine calls the unwinder by
// symbols of its own.
void prepareToThrow() {
    try {
        callThroughCFrame([] { throw 0; });
    } catch (int) {
    }
}

} // namespace

int main(int argc, char* argv[]) {
    prepareToThrow();
    printQtMessagesPrintable();
    QCoreApplication::setApplicationName(QStringLiteral("morvane"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(morvaneVersion));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.morvane.Morvane"));

    const CommandLine command = CommandLine::parse(argc, argv);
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

    // A run without a display makes one file and ends: its encoders keep an arena each, which
    // costs no contention. A window lives on through many recordings, whose arenas are shared.
    if (command.headless()) return runWithoutADisplay(argc, argv, command);
    shareAllocatorArenas();
    // Caught from here, so that a signal while the display is still being connected to closes
    // the window once it is up, rather than killing the program.
    QuitSignals quitSignals;

    if (const QString unusable = unusableScaling(); !unusable.isEmpty()) {
        say(unusable);
        return 1;
    }
    std::unique_ptr<QApplication> application;
    {
        DisplayStartGuard guard(command.platform, command.display);
        application = std::make_unique<QApplication>(argc, argv);
        guard.requireAScreen();
    }
    WalkSession session(FrameSchedule::steadyClock, command.seed, purposeOf(command));
    MainWindow window(session);
    applySettings(session, command, &window);
    quitSignals.listen();

    if (command.windowId) {
        const QString problem = ForeignWindow::problemWith(*command.windowId);
        if (!problem.isEmpty()) {
            say(QStringLiteral("--window-id: %1.").arg(problem));
            return 1;
        }
        ForeignWindow foreign(*command.windowId, window.fullScreenView());
        QObject::connect(&foreign, &ForeignWindow::gone, endNow);
        QObject::connect(&quitSignals, &QuitSignals::received, endNow);
        window.fullScreenView().setIgnoresInput();
        session.setRunning(true);
        return application->exec();
    }
    if (command.screensaver) {
        FullScreenView& view = window.fullScreenView();
        view.setEndsOnInput(true);
        QObject::connect(&view, &FullScreenView::inputEnded, endNow);
        QObject::connect(&view, &FullScreenView::leaveRequested, endNow);
        QObject::connect(&quitSignals, &QuitSignals::received, endNow);
        window.setFullScreen(true);
        session.setRunning(true);
        return application->exec();
    }
    QObject::connect(&quitSignals, &QuitSignals::received, &window, &MainWindow::quit);
    window.show();
    if (command.fullScreen) window.setFullScreen(true);
    if (command.run) session.setRunning(true);
    return application->exec();
}
