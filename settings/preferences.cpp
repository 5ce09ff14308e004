/*
 * Stores three choices through one QSettings object and checks them when they are read, since the
 * file may hold anything. Each setter that accepts its value syncs at once instead of leaving the
 * write for later. A reader that finds nothing usable falls back to the smallest zoom, no speed or
 * an empty folder.
 */
#include "preferences.h"

#include "speeds.h"
#include "zoom.h"

#include <QDir>
#include <algorithm>

namespace {

const QString zoomKey = QStringLiteral("view/zoom");
const QString speedKey = QStringLiteral("walk/speed");
const QString folderKey = QStringLiteral("files/saveFolder");

} // namespace

Preferences::Preferences()
    : settings(QStringLiteral("morvane"), QStringLiteral("morvane")) {}

int Preferences::zoom() const {
    bool ok = false;
    const int factor = settings.value(zoomKey).toInt(&ok);
    // A number out of range is not clamped: a 9 in the file gives 1, not 4.
    return ok && factor >= smallestZoom && factor <= largestZoom ? factor : smallestZoom;
}

void Preferences::setZoom(int factor) {
    settings.setValue(zoomKey, factor);
    settings.sync();
}

// Kept by key, so that a file from another version names a speed and not a number; earlier
// versions wrote the caption, which is the key but for its case.
std::optional<int> Preferences::speed() const {
    const QString key = settings.value(speedKey).toString();
    const auto found = std::ranges::find_if(speeds, [&](const Speed& speed) {
        return key.compare(QLatin1String(speed.key), Qt::CaseInsensitive) == 0;
    });
    if (found == speeds.end()) return std::nullopt;
    return found->passesPerSecond;
}

void Preferences::setSpeed(int passesPerSecond) {
    const auto found = std::ranges::find(speeds, passesPerSecond, &Speed::passesPerSecond);
    // A speed outside the table has no key to write, so the one kept before stays.
    if (found == speeds.end()) return;
    settings.setValue(speedKey, QString::fromLatin1(found->key));
    settings.sync();
}

QString Preferences::saveFolder() const {
    const QString folder = settings.value(folderKey).toString();
    // The folder may have gone since it was saved; the entry itself stays in the file.
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QString();
}

void Preferences::setSaveFolder(const QString& folder) {
    settings.setValue(folderKey, folder);
    settings.sync();
}
