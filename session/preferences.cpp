#include "session/preferences.h"

#include "design/speeds.h"
#include "design/zoom.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

namespace {

const QString zoomKey = QStringLiteral("view/zoom");
const QString speedKey = QStringLiteral("walk/speed");
const QString folderKey = QStringLiteral("files/saveFolder");

std::optional<int> zoomIn(const QVariant& value) {
    bool ok = false;
    const int factor = value.toInt(&ok);
    if (!ok || factor < smallestZoom || factor > largestZoom) return std::nullopt;
    return factor;
}

// Kept by key, so that a file from another version names a speed and not a number; earlier
// versions wrote the caption, which is the key but for its case.
const Speed* speedIn(const QVariant& value) {
    const QString key = value.toString();
    const auto found = std::ranges::find_if(speeds, [&](const Speed& speed) {
        return key.compare(QLatin1String(speed.key), Qt::CaseInsensitive) == 0;
    });
    return found == speeds.end() ? nullptr : &*found;
}

// A folder's path as text: no path holds a NUL, at which Qt warns on the terminal.
QString folderIn(const QVariant& value) {
    if (value.typeId() != QMetaType::QString) return {};
    const QString folder = value.toString();
    return folder.contains(QChar(u'\0')) ? QString() : folder;
}

// Whether the value under the key is one the program would have kept there.
bool holdsWhatItShould(const QString& key, const QVariant& value) {
    if (key == zoomKey) return zoomIn(value).has_value();
    if (key == speedKey) return speedIn(value) != nullptr;
    return key == folderKey && !folderIn(value).isEmpty();
}

void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

// Qt warns of a value it cannot read back, such as a garbled @Variant, each time it reads the
// file: when a value is first asked for, and again when the file is written or let go. Those
// words are not the program's, and the value is taken for none.
class QuietQt final {
public:
    QuietQt()
        : previous(qInstallMessageHandler(dropMessage)) {}
    ~QuietQt() { qInstallMessageHandler(previous); }
    QuietQt(const QuietQt&) = delete;
    QuietQt& operator=(const QuietQt&) = delete;

private:
    QtMessageHandler previous;
};

} // namespace

Preferences::Preferences() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/morvane/morvane.conf");
    // Kept only in a regular file, or where none is yet: not through a link that leads nowhere
    // or round in a loop, which writing would replace.
    const QFileInfo file(path);
    if ((!file.exists() && !file.isSymLink()) || file.isFile())
        settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

Preferences::~Preferences() {
    const QuietQt quiet;
    settings.reset();
}

QVariant Preferences::read(const QString& key) const {
    if (!settings) return {};
    const QuietQt quiet;
    return settings->value(key);
}

void Preferences::keep(const QString& key, const QVariant& value) {
    if (!settings) return;
    const QuietQt quiet;
    for (const QString& stored : settings->allKeys())
        if (stored != key && !holdsWhatItShould(stored, settings->value(stored)))
            settings->remove(stored);
    settings->setValue(key, value);
    settings->sync();
}

int Preferences::zoom() const {
    return zoomIn(read(zoomKey)).value_or(smallestZoom);
}

void Preferences::setZoom(int factor) {
    keep(zoomKey, factor);
}

std::optional<int> Preferences::speed() const {
    const Speed* found = speedIn(read(speedKey));
    if (!found) return std::nullopt;
    return found->passesPerSecond;
}

void Preferences::setSpeed(int passesPerSecond) {
    const auto found = std::ranges::find(speeds, passesPerSecond, &Speed::passesPerSecond);
    if (found == speeds.end()) return;
    keep(speedKey, QString::fromLatin1(found->key));
}

QString Preferences::saveFolder() const {
    const QString folder = folderIn(read(folderKey));
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QString();
}

void Preferences::setSaveFolder(const QString& folder) {
    keep(folderKey, folder);
}
