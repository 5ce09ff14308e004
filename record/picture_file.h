#pragma once

#include <QImage>
#include <QString>

class Raster;
class TargetFile;

// The raster's picture as it stands, 320 x 200 pixels, or each pixel a scale x scale block.
QImage pictureOf(const Raster& raster, int scale = 1);

// Writes the image as a PNG file through a temporary file that replaces the target only once it
// is complete, so a failed write leaves neither a partial file nor a damaged old one; a target
// that is not a regular file is left alone. Returns the system's reason when it fails, and an
// empty text when it succeeds.
QString writePng(const QImage& image, const QString& path);
// The same into a target opened before, so that one that may not be written is refused before
// the picture is made.
QString writePng(const QImage& image, TargetFile& target);
