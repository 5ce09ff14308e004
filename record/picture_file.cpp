#include "record/picture_file.h"

#include "record/file_failure.h"
#include "walk/raster.h"
#include "walk/scaled_copy.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <cerrno>

QImage pictureOf(const Raster& raster, int scale) {
    QImage picture(Raster::width * scale, Raster::height * scale, QImage::Format_RGB32);
    copyScaled(raster.words(), reinterpret_cast<std::uint32_t*>(picture.bits()),
               picture.bytesPerLine() / 4, scale, {0, 0, Raster::width, Raster::height});
    return picture;
}

// The PNG is made in memory first, so that the encoder never meets a failing disk: every write
// error comes from the file itself, with the system's reason.
QString writePng(const QImage& image, const QString& path) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) return writer.errorString();

    if (const QString refused = unwritableTarget(path); !refused.isEmpty()) return refused;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    errno = 0;
    if (file.write(png) != png.size() || !file.flush()) {
        const QString reason = failureOf(file, errno);
        file.cancelWriting();
        return reason;
    }
    errno = 0;
    if (!file.commit()) return failureOf(file, errno);
    return {};
}
