#pragma once

#include "walk/raster.h"
#include "window/scaled_picture.h"

#include <QImage>
#include <QWidget>

// Shows a raster with each of its pixels a solid block of scale x scale window pixels. At 1x the
// image shares the raster's memory; a repaint copies the changed part of it and never redraws a
// mark.
class SurfaceView final : public QWidget {
    Q_OBJECT

public:
    // The raster outlives the view.
    explicit SurfaceView(const Raster& raster, QWidget* parent = nullptr);

    // Sets how many window pixels a surface pixel takes each way, and resizes to fit.
    void setScale(int factor);
    // Repaints the part of the raster in the box, at once.
    void showChanges(const DirtyBox& box);
    // Repaints the whole raster on the event loop's next turn.
    void showAll();
    // How many times the surface has been painted.
    quint64 paintCount() const { return paints; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ScaledPicture shown;
    quint64 paints = 0;
};
