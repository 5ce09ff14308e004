#include "app/display_start_guard.h"

#include "app/printable.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>

namespace {

// What the program knows of the platform being started: asked for, or named by Qt's messages;
// and the display given on the command line.
QString platform;
QString display;

// The display a platform connects to: the one given with -display, else its variable's.
QString displayOf(const char* variable) {
    if (!display.isEmpty()) return QStringLiteral("-display %1").arg(shortened(display));
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? QStringLiteral("%1 is not set").arg(QLatin1String(variable))
                           : QStringLiteral("%1=%2").arg(QLatin1String(variable), shortened(value));
}

// Without a name, the platform is Qt's default on this system, xcb.
QString platformName() {
    return platform.isEmpty() ? QStringLiteral("xcb") : platform.section(QLatin1Char(':'), 0, 0);
}

// The line printed when the platform failed to start.
QString failure() {
    const QString which = platformName();
    QString where;
    if (which == QLatin1String("xcb")) where = displayOf("DISPLAY");
    if (which.startsWith(QLatin1String("wayland"))) where = displayOf("WAYLAND_DISPLAY");
    return where.isEmpty()
               ? QStringLiteral("cannot open a display: the %1 platform failed to start.")
                     .arg(shortened(which))
               : QStringLiteral("cannot open a display: the %1 platform failed (%2).")
                     .arg(shortened(which), where);
}

void startMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    static const QRegularExpression named(QStringLiteral("platform plugin \"([^\"]+)\""));
    const QRegularExpressionMatch match = named.match(message);
    if (match.hasMatch() && type != QtFatalMsg) platform = match.captured(1);
    if (type != QtFatalMsg) return;
    std::fputs(terminalLine(failure()).constData(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

DisplayStartGuard::DisplayStartGuard(const QString& requestedPlatform,
                                     const QString& requestedDisplay)
    : previous(qInstallMessageHandler(startMessage)) {
    platform =
        !requestedPlatform.isEmpty() ? requestedPlatform : qEnvironmentVariable("QT_QPA_PLATFORM");
    display = requestedDisplay;
}

DisplayStartGuard::~DisplayStartGuard() {
    qInstallMessageHandler(previous);
}

void DisplayStartGuard::requireAScreen() const {
    if (!QGuiApplication::screens().isEmpty()) return;
    std::fputs(terminalLine(QStringLiteral("cannot open a display: the %1 platform has no screen.")
                                .arg(shortened(QGuiApplication::platformName())))
                   .constData(),
               stderr);
    std::fflush(stderr);
    std::_Exit(1);
}
