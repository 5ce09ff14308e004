#include "record/picture_file.h"

#include "record/file_failure.h"
#include "record/target_file.h"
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

QString writePng(const QImage& image, const QString& path) {
    TargetFile target(path);
    if (const QString refused = target.open(); !refused.isEmpty()) return refused;
    return writePng(image, target);
}

// The PNG is made in memory first, so that the encoder never meets a failing disk: every write
// error comes from the file itself, with the system's reason.
QString writePng(const QImage& image, TargetFile& target) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        target.discard();
        return writer.errorString();
    }
    QSaveFile& file = target.device();
    errno = 0;
    if (file.write(png) != png.size() || !file.flush()) {
        const QString reason = failureOf(file, errno);
        target.discard();
        return reason;
    }
    return target.commit();
}
