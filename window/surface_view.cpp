#include "window/surface_view.h"

#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QPainter>

namespace {

// Screen readers see the surface as a picture rather than as an empty panel.
QAccessibleInterface* surfaceAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("SurfaceView") || !object->isWidgetType()) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
}

} // namespace

SurfaceView::SurfaceView(const Raster& raster, QWidget* parent)
    : QWidget(parent)
    , shown(raster) {
    setFixedSize(Raster::width, Raster::height);
    setAttribute(Qt::WA_OpaquePaintEvent);
    static const bool installed = [] {
        QAccessible::installFactory(surfaceAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    setAccessibleName(QStringLiteral("Drawing surface"));
    setAccessibleDescription(QStringLiteral("The drawing surface on which the pixel wanders"));
}

void SurfaceView::setScale(int factor) {
    shown.setScale(factor);
    setFixedSize(Raster::width * factor, Raster::height * factor);
    update();
}

void SurfaceView::showAll() {
    shown.refresh({0, 0, Raster::width, Raster::height});
    update();
}

// Painted at once rather than on the event loop's next turn, so that a frame reaches the screen
// when its deadline comes, whatever else is waiting.
void SurfaceView::showChanges(const DirtyBox& box) {
    if (box.empty()) return;
    shown.refresh(box);
    const int scale = shown.scale();
    repaint(box.left * scale, box.top * scale, (box.right - box.left) * scale,
            (box.bottom - box.top) * scale);
}

// The whole image is drawn under the clip of the event, so every repaint maps surface pixels to
// device pixels the same way: at any scale each surface pixel stays one solid block.
void SurfaceView::paintEvent(QPaintEvent*) {
    ++paints;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect(), shown.image());
}
