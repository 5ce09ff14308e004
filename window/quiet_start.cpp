/*
 * Between construction and destruction of a QuietStart, Qt's messages go to startMessage, which
 * prints none of them but remembers the platform plugin they name. A fatal one becomes a single
 * line on stderr and the end of the process. The handler is a plain function with no object to
 * reach, so the name it shares with the constructor lives at file scope.
 */
#include "quiet_start.h"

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

void startMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    static const QRegularExpression named(QStringLiteral("platform plugin \"([^\"]+)\""));
    const QRegularExpressionMatch match = named.match(message);
    // A later name replaces an earlier one, the constructor's included, so the failure tells of
    // the plugin named last.
    if (match.hasMatch() && type != QtFatalMsg) platform = match.captured(1);
    if (type != QtFatalMsg) return;
    std::fprintf(stderr, "%s\n", qPrintable(QuietStart::failure(platform)));
    // _Exit runs no atexit handlers or static destructors and may leave streams unflushed, so the
    // line is pushed out first.
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

QuietStart::QuietStart(const QString& requestedPlatform)
    : previous(qInstallMessageHandler(startMessage)) {
    platform =
        !requestedPlatform.isEmpty() ? requestedPlatform : qEnvironmentVariable("QT_QPA_PLATFORM");
}

QuietStart::~QuietStart() {
    qInstallMessageHandler(previous);
}

QString QuietStart::failure(const QString& name) {
    // Options after a colon are cut off: "wayland:x" is looked up as "wayland" and reports
    // WAYLAND_DISPLAY.
    const QString which = name.section(QLatin1Char(':'), 0, 0);
    QString where;
    if (which == QLatin1String("xcb") || which.isEmpty()) where = displayOf("DISPLAY");
    if (which.startsWith(QLatin1String("wayland"))) where = displayOf("WAYLAND_DISPLAY");
    const QString platformName = which.isEmpty() ? QStringLiteral("xcb") : which;
    return where.isEmpty()
               ? QStringLiteral("morvane: cannot open a display: the %1 platform failed to start.")
                     .arg(platformName)
               : QStringLiteral("morvane: cannot open a display: the %1 platform failed (%2).")
                     .arg(platformName, where);
}
