/*
 * Writes an image as PNG so that a failed write leaves an earlier file at the path as it was, and
 * adds a missing extension.
 */
#include "picture_file.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

QString writePng(const QImage& image, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    QImageWriter writer(&file, "png");
    if (!writer.write(image)) {
        const QString reason =
            file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
        file.cancelWriting();
        return reason;
    }
    // QSaveFile writes to a temporary file; commit moves it into place.
    if (!file.commit()) return file.errorString();
    return {};
}

// A name such as walk.v2 already has a suffix and stays unchanged.
QString withPngExtension(const QString& path) {
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".png") : path;
}
