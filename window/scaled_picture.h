#pragma once

#include "walk/raster.h"

#include <QImage>
#include <cstdint>
#include <vector>

// A raster's picture at a whole-number scale, each pixel a solid block, kept up to date box by
// box: what a view shows at 2x or 5x is then copied to the screen without resampling it. At
// scale 1 it is the raster's own memory.
class ScaledPicture final {
public:
    explicit ScaledPicture(const Raster& raster);

    // Sets the scale and copies the whole raster at it.
    void setScale(int factor);
    int scale() const { return factor; }
    // Copies the box of the raster anew.
    void refresh(const DirtyBox& box);
    const QImage& image() const { return picture; }
    const Raster& source() const { return raster; }

private:
    const Raster& raster;
    int factor = 1;
    std::vector<std::uint32_t> words;
    QImage picture;
};
