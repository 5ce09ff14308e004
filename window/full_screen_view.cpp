/*
 * Shows the raster at a whole-number scale, centred on black, and turns keys and pointer input
 * into signals for its owner. A changed box travels from surface pixels to device pixels to Qt's
 * logical units in showChanges, and paintEvent takes the way back to find which surface pixels to
 * copy. Place and scale are worked out afresh from the view's size and screen ratio through fit,
 * so that both directions agree. Two flags change what input does: one makes it end the view, the
 * other leaves it alone.
 */
#include "window/full_screen_view.h"

#include "walk/scaled_copy.h"

#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr int pointerIdleMs = 2000;
constexpr double motionThatEnds = 10.0;

} // namespace

FullScreenView::FullScreenView(const Raster& raster, QWidget* parent)
    : QWidget(parent)
    , picture(raster) {
    setObjectName(QStringLiteral("fullScreenView"));
    // Qt does not clear the background first, so paintEvent has to fill the whole area it is asked
    // for, the black surround included.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves arrive only while a button is held, and a hidden pointer would not
    // come back.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Drawing surface"));
    pointerIdle.setSingleShot(true);
    pointerIdle.setInterval(pointerIdleMs);
    connect(&pointerIdle, &QTimer::timeout, this, [this] { setCursor(Qt::BlankCursor); });
    pointerIdle.start();
}

int FullScreenView::scale() const {
    return fit().scale;
}

QRect FullScreenView::surfaceRect() const {
    return fit().surface;
}

SurfaceFit FullScreenView::fit() const {
    // Qt gives sizes in logical units. At a ratio of 1.5, a width of 1707 is 2560.5 device pixels,
    // of which 2560 are whole.
    const double ratio = devicePixelRatioF();
    return fitSurface(QSize(static_cast<int>(std::floor(width() * ratio)),
                            static_cast<int>(std::floor(height() * ratio))));
}

void FullScreenView::showChanges(const DirtyBox& box) {
    if (box.empty() || !isVisible()) return;
    const QRect surface = surfaceRect();
    const int s = scale();
    const double ratio = devicePixelRatioF();
    // With the surface at 100 and a scale of 4, box column 10 starts at device pixel 140, which is
    // logical 70 at a ratio of 2.
    const QRectF device(surface.left() + box.left * s, surface.top() + box.top * s,
                        (box.right - box.left) * s, (box.bottom - box.top) * s);
    const QRectF logical(device.topLeft() / ratio, device.size() / ratio);
    // Rounds outward, so that pixels at a fractional edge are repainted too.
    repaint(logical.toAlignedRect());
}

void FullScreenView::setEndsOnInput(bool ends) {
    endsOnInput = ends;
    if (ends) {
        pointerIdle.stop();
        setCursor(Qt::BlankCursor);
        // A global position, as mouseMoveEvent compares it with the event's global one.
        startPointer = QCursor::pos();
    }
}

void FullScreenView::setIgnoresInput() {
    ignoresInput = true;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    pointerIdle.stop();
}

// The surface pixels that the device rectangle shows.
DirtyBox FullScreenView::boxShownIn(const QRect& device) const {
    // QRect's right and bottom are the last pixels inside, while the box ends one past, hence the
    // + 1. With the surface at 100 and a scale of 4, device pixels 140 to 147 give 40 / 4 = 10 and
    // 47 / 4 + 1 = 12: columns 10 and 11. Clamping keeps the surround out of the box.
    const QRect surface = surfaceRect();
    const int s = scale();
    const auto within = [](int value, int limit) { return std::clamp(value, 0, limit); };
    return {within((device.left() - surface.left()) / s, Raster::width),
            within((device.top() - surface.top()) / s, Raster::height),
            within((device.right() - surface.left()) / s + 1, Raster::width),
            within((device.bottom() - surface.top()) / s + 1, Raster::height)};
}

// Where the painter reaches the window's own 32-bit pixels one for one, the surface is scaled
// straight into them: one copy a frame instead of two. Elsewhere (a fractional screen scale) the
// scaled picture is drawn.
void FullScreenView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const double ratio = devicePixelRatioF();
    const QRect surface = surfaceRect();
    const QRectF logical(QPointF(surface.topLeft()) / ratio, QSizeF(surface.size()) / ratio);
    const QRegion surround = QRegion(event->rect()) - logical.toAlignedRect();
    for (const QRect& part : surround)
        painter.fillRect(part, Qt::black);
    const QRectF dirty(QPointF(event->rect().topLeft()) * ratio,
                       QSizeF(event->rect().size()) * ratio);
    const DirtyBox box = boxShownIn(dirty.toAlignedRect());
    if (box.empty()) return;

    QPaintDevice* device = painter.paintEngine()->paintDevice();
    const QTransform toDevice = painter.deviceTransform();
    // With at most a translation, one painter unit is one image pixel, so the surface needs only
    // an offset.
    if (device->devType() == QInternal::Image && toDevice.type() <= QTransform::TxTranslate) {
        auto& pixels = *static_cast<QImage*>(device);
        const QPoint origin = toDevice.map(surface.topLeft());
        const QRect within = QRect(origin, surface.size()).intersected(pixels.rect());
        // The copy is given a start, a line length and a box but no clip, so the whole surface
        // must lie inside the image.
        if (pixels.depth() == 32 && within.size() == surface.size()) {
            // The painter lets go of the image before its pixels are written directly; the
            // surround is already drawn.
            painter.end();
            auto* first =
                reinterpret_cast<std::uint32_t*>(pixels.scanLine(origin.y())) + origin.x();
            // A line may be longer than the visible width, so the step to the next one comes from
            // its bytes, four to a pixel.
            copyScaled(picture.source().words(), first, pixels.bytesPerLine() / 4, scale(), box);
            return;
        }
    }
    picture.refresh(box);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Cancels the screen ratio, so that the surface's device pixels serve as coordinates.
    painter.scale(1.0 / ratio, 1.0 / ratio);
    painter.drawImage(surface.topLeft(), picture.image());
}

// The picture is kept at the scale that fits the new size.
void FullScreenView::resizeEvent(QResizeEvent*) {
    // At an unchanged scale only the surface's place moves, and paintEvent works that out itself.
    if (picture.scale() != scale()) picture.setScale(scale());
}

// While hidden the view takes no changes: it starts again from the whole picture.
void FullScreenView::showEvent(QShowEvent*) {
    picture.setScale(scale());
}

void FullScreenView::keyPressEvent(QKeyEvent* event) {
    if (endsOnInput) {
        emit inputEnded();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held key would otherwise switch the walk on and off repeatedly.
        if (!event->isAutoRepeat()) emit toggleRequested();
        return;
    case Qt::Key_Escape:
        emit leaveRequested();
        return;
    default:
        // Not a key of the view's: for the window under it, as a widget's default does.
        event->ignore();
    }
}

void FullScreenView::mouseMoveEvent(QMouseEvent* event) {
    if (endsOnInput) {
        // Measured from the starting point, not from the last event, so slow drift adds up. A move
        // of 6 across and 8 down is exactly 10 and does not end it; 8 and 8 does.
        const QPointF moved = event->globalPosition() - startPointer;
        if (std::hypot(moved.x(), moved.y()) > motionThatEnds) emit inputEnded();
        return;
    }
    if (ignoresInput) return;
    unsetCursor();
    pointerIdle.start();
}

void FullScreenView::mousePressEvent(QMouseEvent* event) {
    if (endsOnInput) {
        emit inputEnded();
        return;
    }
    QWidget::mousePressEvent(event);
}

void FullScreenView::closeEvent(QCloseEvent* event) {
    event->accept();
    // The view is still visible here, which the main window's setFullScreen needs: it returns
    // early when the view is already gone.
    emit leaveRequested();
}
