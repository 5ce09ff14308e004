/*
 * Puts a widget's native window inside an X11 window of another program and polls that window's
 * size four times a second. The same geometry request serves the check beforehand, the first size
 * and each poll; when it gets no answer, the window counts as gone.
 */
#include "screensaver/foreign_window.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace {

constexpr int watchMs = 250;

xcb_connection_t* x11Connection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The window's size, or nothing when there is no such window.
std::optional<QSize> sizeOf(quint64 id) {
    xcb_connection_t* connection = x11Connection();
    if (!connection) return std::nullopt;
    xcb_generic_error_t* error = nullptr;
    // Waits for the server's answer. xcb allocates reply and error with malloc, so both are
    // released with free.
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> reply(
        xcb_get_geometry_reply(connection,
                               xcb_get_geometry(connection, static_cast<xcb_window_t>(id)), &error),
        &std::free);
    std::free(error);
    if (!reply) return std::nullopt;
    return QSize(reply->width, reply->height);
}

} // namespace

QString ForeignWindow::problemWith(quint64 id) {
    if (!x11Connection())
        return QStringLiteral("a window id names an X11 window, and the %1 platform has none "
                              "(another program's window can be drawn into only under X11)")
            .arg(QGuiApplication::platformName());
    // X11 ids have 32 bits: without the first test, 0x100000001 would be cut to 1 and another
    // window looked up.
    if (id > 0xFFFFFFFFu || !sizeOf(id))
        return QStringLiteral("there is no window 0x%1 on this display").arg(id, 0, 16);
    return {};
}

ForeignWindow::ForeignWindow(quint64 id, QWidget& view, QObject* parent)
    : QObject(parent)
    , id(id)
    , view(view) {
    view.setAttribute(Qt::WA_NativeWindow);
    // Called for its effect: it creates the native window, without which windowHandle() would be
    // null.
    view.winId();
    QWindow* window = view.windowHandle();
    window->setFlag(Qt::WindowTransparentForInput);
    window->setParent(QWindow::fromWinId(static_cast<WId>(id)));
    // The size is a fallback for a window that vanished since it was checked; the first poll then
    // reports it.
    view.setGeometry(QRect(QPoint(0, 0), sizeOf(id).value_or(QSize(640, 400))));
    view.show();
    connect(&watch, &QTimer::timeout, this, &ForeignWindow::follow);
    watch.start(watchMs);
}

void ForeignWindow::follow() {
    const std::optional<QSize> size = sizeOf(id);
    if (!size) {
        // Stopped first, so that gone() is signalled only once.
        watch.stop();
        emit gone();
        return;
    }
    if (*size != view.size()) view.resize(*size);
}
