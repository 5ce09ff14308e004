/*
 * Loads a whole file into memory through Qt.
 */
#include "support/file_contents.h"

#include <QFile>

std::vector<std::uint8_t> contentsOf(const QString& path) {
    QFile file(path);
    // An empty file gives this same result.
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}
