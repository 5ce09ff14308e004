#include "surface_view.h"

#include <QPaintEvent>
#include <QPainter>

SurfaceView::SurfaceView(QWidget* parent)
    : QWidget(parent)
    , image(reinterpret_cast<const uchar*>(pixels.words()), Raster::width, Raster::height,
            Raster::bytesPerLine, QImage::Format_RGB32) {
    setFixedSize(Raster::width, Raster::height);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SurfaceView::refresh() {
    const DirtyBox box = pixels.takeDirty();
    if (!box.empty()) update(box.left, box.top, box.right - box.left, box.bottom - box.top);
}

// The whole image is drawn under the clip of the event, so every repaint maps surface pixels to
// device pixels the same way: at any scale each surface pixel stays one solid block.
void SurfaceView::paintEvent(QPaintEvent*) {
    ++paints;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect(), image);
}
