#pragma once

#include <QRect>
#include <QSize>

// Where the 320 x 200 surface stands on an area of this many device pixels: at the largest
// whole-number scale at which it fits (1 at the least, cut off where even that does not fit),
// centred.
struct SurfaceFit {
    int scale;
    QRect surface;
};

SurfaceFit fitSurface(QSize device);
