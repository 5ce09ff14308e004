// A window of another program's, as xscreensaver makes one for its hacks: shows a plain X11
// window, prints its id, destroys the window when a line "destroy" arrives on standard input and
// ends when standard input closes.

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QWindow>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    QWindow window;
    window.setTitle(QStringLiteral("window host"));
    window.resize(400, 300);
    window.show();
    std::printf("%llu\n", static_cast<unsigned long long>(window.winId()));
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) return QCoreApplication::quit();
        if (line == "destroy") window.destroy();
    });
    return application.exec();
}
