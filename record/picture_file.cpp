#include "picture_file.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

// The PNG is made in memory first, so that the encoder never meets a failing disk: every write
// error comes from the file itself, with the system's reason.
QString writePng(const QImage& image, const QString& path) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) return writer.errorString();

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    if (file.write(png) != png.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit()) return file.errorString();
    return {};
}
