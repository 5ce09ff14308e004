#include "app/display_start_guard.h"

#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>

namespace {

// What the program knows of the platform being started: asked for, or named by Qt's messages.
QString platform;

QString displayOf(const char* variable) {
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? QStringLiteral("%1 is not set").arg(QLatin1String(variable))
                           : QStringLiteral("%1=%2").arg(QLatin1String(variable), value);
}

// The line printed when the platform failed to start.
// Without a name, the platform is Qt's default on this system, xcb.
QString failure(const QString& name) {
    const QString which =
        name.isEmpty() ? QStringLiteral("xcb") : name.section(QLatin1Char(':'), 0, 0);
    QString where;
    if (which == QLatin1String("xcb")) where = displayOf("DISPLAY");
    if (which.startsWith(QLatin1String("wayland"))) where = displayOf("WAYLAND_DISPLAY");
    return where.isEmpty()
               ? QStringLiteral("morvane: cannot open a display: the %1 platform failed to start.")
                     .arg(which)
               : QStringLiteral("morvane: cannot open a display: the %1 platform failed (%2).")
                     .arg(which, where);
}

void startMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    static const QRegularExpression named(QStringLiteral("platform plugin \"([^\"]+)\""));
    const QRegularExpressionMatch match = named.match(message);
    if (match.hasMatch() && type != QtFatalMsg) platform = match.captured(1);
    if (type != QtFatalMsg) return;
    std::fprintf(stderr, "%s\n", qPrintable(failure(platform)));
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

DisplayStartGuard::DisplayStartGuard(const QString& requestedPlatform)
    : previous(qInstallMessageHandler(startMessage)) {
    platform =
        !requestedPlatform.isEmpty() ? requestedPlatform : qEnvironmentVariable("QT_QPA_PLATFORM");
}

DisplayStartGuard::~DisplayStartGuard() {
    qInstallMessageHandler(previous);
}
