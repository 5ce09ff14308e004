#include "full_screen_view.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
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
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Drawing surface"));
    pointerIdle.setSingleShot(true);
    pointerIdle.setInterval(pointerIdleMs);
    connect(&pointerIdle, &QTimer::timeout, this, [this] { setCursor(Qt::BlankCursor); });
    pointerIdle.start();
}

int FullScreenView::scale() const {
    const double ratio = devicePixelRatioF();
    const int wide = static_cast<int>(std::floor(width() * ratio)) / Raster::width;
    const int high = static_cast<int>(std::floor(height() * ratio)) / Raster::height;
    return std::max(1, std::min(wide, high));
}

QRect FullScreenView::surfaceRect() const {
    const double ratio = devicePixelRatioF();
    const QSize device(static_cast<int>(std::floor(width() * ratio)),
                       static_cast<int>(std::floor(height() * ratio)));
    const QSize size(Raster::width * scale(), Raster::height * scale());
    return {QPoint((device.width() - size.width()) / 2, (device.height() - size.height()) / 2),
            size};
}

void FullScreenView::showChanges(const DirtyBox& box) {
    if (box.empty() || !isVisible()) return;
    picture.copy(box);
    const QRect surface = surfaceRect();
    const int s = scale();
    const double ratio = devicePixelRatioF();
    const QRectF device(surface.left() + box.left * s, surface.top() + box.top * s,
                        (box.right - box.left) * s, (box.bottom - box.top) * s);
    const QRectF logical(device.topLeft() / ratio, device.size() / ratio);
    repaint(logical.toAlignedRect());
}

void FullScreenView::setEndsOnInput(bool ends) {
    endsOnInput = ends;
    if (ends) {
        pointerIdle.stop();
        setCursor(Qt::BlankCursor);
    }
}

void FullScreenView::setIgnoresInput() {
    ignoresInput = true;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    pointerIdle.stop();
}

// Drawn in device pixels, so that each surface pixel is a solid block at any screen scale.
void FullScreenView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const double ratio = devicePixelRatioF();
    const QRect surface = surfaceRect();
    const QRectF logical(QPointF(surface.topLeft()) / ratio, QSizeF(surface.size()) / ratio);
    const QRegion surround = QRegion(event->rect()) - logical.toAlignedRect();
    for (const QRect& part : surround)
        painter.fillRect(part, Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.scale(1.0 / ratio, 1.0 / ratio);
    painter.drawImage(surface.topLeft(), picture.image());
}

// The picture is kept at the scale that fits the new size.
void FullScreenView::resizeEvent(QResizeEvent*) {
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
        if (!event->isAutoRepeat()) emit toggleRequested();
        return;
    case Qt::Key_Escape:
        emit leaveRequested();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void FullScreenView::mouseMoveEvent(QMouseEvent* event) {
    if (endsOnInput) {
        if (!firstPointer) firstPointer = event->globalPosition();
        const QPointF moved = event->globalPosition() - *firstPointer;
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
    emit leaveRequested();
}
