/*
 * Keeps a QImage that owns no pixels over either the raster's memory or an enlarged copy, so
 * whatever is written there shows in the image without rebuilding it.
 */
#include "window/scaled_picture.h"

#include "walk/scaled_copy.h"

ScaledPicture::ScaledPicture(const Raster& raster)
    : raster(raster) {
    setScale(1);
}

void ScaledPicture::setScale(int scale) {
    factor = scale;
    if (factor == 1) {
        words.clear();
        picture = QImage(reinterpret_cast<const uchar*>(raster.words()), Raster::width,
                         Raster::height, Raster::bytesPerLine, QImage::Format_RGB32);
        return;
    }
    const int width = Raster::width * factor;
    const int height = Raster::height * factor;
    // Resizing may move the buffer, so the image is made anew over it; the zeros last only until
    // the refresh below.
    words.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    picture = QImage(reinterpret_cast<const uchar*>(words.data()), width, height,
                     width * static_cast<int>(sizeof(std::uint32_t)), QImage::Format_RGB32);
    refresh({0, 0, Raster::width, Raster::height});
}

void ScaledPicture::refresh(const DirtyBox& box) {
    if (factor > 1 && !box.empty())
        copyScaled(raster.words(), words.data(), Raster::width * factor, factor, box);
}
