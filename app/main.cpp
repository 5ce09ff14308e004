#include "app/command_line.h"
#include "app/display_start_guard.h"
#include "app/headless.h"
#include "app/quit_signals.h"
#include "app/simulated_clock.h"
#include "design/version.h"
#include "engine/random_source.h"
#include "engine/walk_state.h"
#include "loop/speeds.h"
#include "screensaver/foreign_window.h"
#include "view/full_screen_view.h"
#include "window/form1.h"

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

// Ends the event loop at once, with status 0, without asking the windows to close: what a
// screensaver does on input or SIGTERM, and when the window it draws in is gone.
void endNow() {
    QCoreApplication::exit(0);
}

// What the command line sets for this run: the design's settings as if chosen in the menu, and
// the speed and the zoom without remembering them. A screensaver walks at Slow unless a speed
// is given or was chosen before; a recording without a display at Slow unless a speed is given,
// whatever was chosen before, so that it depends on its options alone.
void applySettings(Form1& window, const CommandLine& command) {
    for (const OptionChoice* option : command.options)
        window.chooseOption(*option);
    if (command.background) window.chooseBackground(*command.background);
    if (command.speed)
        window.setSpeed(*command.speed);
    else if (!command.recordPath.isEmpty())
        window.setSpeed(slowSpeed);
    else if (command.screensaver || command.windowId)
        window.setSpeed(window.preferences().speed().value_or(slowSpeed));
    if (command.zoom && !command.headless()) window.setZoom(window.fittingZoom(*command.zoom));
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

    if (command.headless()) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QApplication> application;
    {
        DisplayStartGuard guard(command.platform);
        application = std::make_unique<QApplication>(argc, argv);
    }
    // With a seed, the random source reseeds from the simulated clock instead of the system's.
    if (command.seed) SimulatedClock::setSeed(*command.seed);
    RandomSource random(command.seed ? &SimulatedClock::seeded : nullptr);
    WalkState state;
    // Recording without a display runs on simulated time, which it moves itself.
    const FrameSchedule::Clock clock =
        command.recordPath.isEmpty() ? &FrameSchedule::steadyClock : &SimulatedClock::now;
    Form1 window(state, random, clock);
    applySettings(window, command);
    if (!command.renderPath.isEmpty()) return renderPicture(window, state, random, command);
    if (!command.recordPath.isEmpty()) return recordAnimation(window, command);
    QuitSignals quitSignals;

    if (command.windowId) {
        const QString problem = ForeignWindow::problemWith(*command.windowId);
        if (!problem.isEmpty()) {
            print(stderr, QStringLiteral("morvane: --window-id: %1.\n").arg(problem));
            return 1;
        }
        ForeignWindow foreign(*command.windowId, window.fullScreenView());
        QObject::connect(&foreign, &ForeignWindow::gone, endNow);
        QObject::connect(&quitSignals, &QuitSignals::received, endNow);
        window.fullScreenView().setIgnoresInput();
        window.Command1_Click();
        return application->exec();
    }
    if (command.screensaver) {
        FullScreenView& view = window.fullScreenView();
        view.setEndsOnInput(true);
        QObject::connect(&view, &FullScreenView::inputEnded, endNow);
        QObject::connect(&view, &FullScreenView::leaveRequested, endNow);
        QObject::connect(&quitSignals, &QuitSignals::received, endNow);
        window.setFullScreen(true);
        window.Command1_Click();
        return application->exec();
    }
    QObject::connect(&quitSignals, &QuitSignals::received, &window, &Form1::quit);
    window.show();
    if (command.fullScreen) window.setFullScreen(true);
    if (command.run) window.Command1_Click();
    return application->exec();
}
