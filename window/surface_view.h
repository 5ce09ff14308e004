#pragma once

#include "raster.h"

#include <QImage>
#include <QWidget>

// Shows a raster pixel for pixel. The image shares the raster's memory; a repaint copies the
// changed part of it and never redraws a mark.
class SurfaceView final : public QWidget {
    Q_OBJECT

public:
    explicit SurfaceView(QWidget* parent = nullptr);

    Raster& raster() { return pixels; }
    // A copy of the picture as it stands, exactly 320 x 200 pixels.
    QImage snapshot() const { return image.copy(); }
    // Repaints what changed in the raster since the last call.
    void refresh();
    // How many times the surface has been painted.
    quint64 paintCount() const { return paints; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Raster pixels;
    QImage image;
    quint64 paints = 0;
};
