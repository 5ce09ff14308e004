/*
 * Scales by the tighter axis and halves what is left over.
 */
#include "window/surface_fit.h"

#include "walk/raster.h"

#include <algorithm>

SurfaceFit fitSurface(QSize device) {
    // 1920 x 1080 gives min(6, 5) = 5: 1600 x 1000 at (160, 40).
    const int scale =
        std::max(1, std::min(device.width() / Raster::width, device.height() / Raster::height));
    const QSize size(Raster::width * scale, Raster::height * scale);
    return {
        scale,
        {QPoint((device.width() - size.width()) / 2, (device.height() - size.height()) / 2), size}};
}
