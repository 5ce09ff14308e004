#pragma once

#include "walk/raster.h"
#include "window/scaled_picture.h"
#include "window/surface_fit.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

// The surface alone, centred on black at the largest whole-number scale of device pixels at
// which it fits: full screen over the desktop, or inside a window that another program gives.
class FullScreenView final : public QWidget {
    Q_OBJECT

public:
    // The raster outlives the view.
    explicit FullScreenView(const Raster& raster, QWidget* parent = nullptr);

    // Device pixels a surface pixel takes each way.
    int scale() const;
    // Where the surface stands, in device pixels.
    QRect surfaceRect() const;
    // Repaints the part of the surface in the box, at once.
    void showChanges(const DirtyBox& box);
    // As a screensaver: any key, any mouse button or a motion of more than 10 pixels ends it,
    // and the pointer stays hidden.
    void setEndsOnInput(bool ends);
    // Leaves all input to the window it is drawn in.
    void setIgnoresInput();

signals:
    // Space or Enter.
    void toggleRequested();
    // Escape, or the window was closed.
    void leaveRequested();
    // Input that ends a screensaver.
    void inputEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The surface on the view's device pixels.
    SurfaceFit fit() const;
    DirtyBox boxShownIn(const QRect& device) const;

    ScaledPicture picture;
    QTimer pointerIdle;
    bool endsOnInput = false;
    bool ignoresInput = false;
    // Where the pointer stood when the view began to end on input.
    QPointF startPointer;
};
