#include "session/preferences.h"

#include "design/speeds.h"
#include "design/zoom.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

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

// The folder of the user's configuration files: $XDG_CONFIG_HOME when it is an absolute path,
// else ~/.config.
QString configFolder() {
    const QString given = qEnvironmentVariable("XDG_CONFIG_HOME");
    return QDir::isAbsolutePath(given) ? given : QDir::homePath() + QStringLiteral("/.config");
}

// What stands at path and is not a regular file, as a message names it; empty when nothing is
// there or a regular file is, or, with throughLinks, a link to one.
QString notARegularFile(const QString& path, bool throughLinks) {
    struct stat status {};
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &status) != 0) return {};
    if (S_ISLNK(status.st_mode) && throughLinks && ::stat(name.constData(), &status) != 0)
        return qt_error_string(errno);
    if (S_ISREG(status.st_mode)) return {};
    const QString what = S_ISDIR(status.st_mode)    ? QStringLiteral("a folder")
                         : S_ISFIFO(status.st_mode) ? QStringLiteral("a named pipe (FIFO)")
                         : S_ISLNK(status.st_mode)  ? QStringLiteral("a symbolic link")
                         : S_ISSOCK(status.st_mode) ? QStringLiteral("a socket")
                                                    : QStringLiteral("a device");
    return QStringLiteral("%1 is %2, not a regular file").arg(path, what);
}

// How long a choice waits for another run of the program to let the lock go: it holds it for a
// few milliseconds.
constexpr int lockWaitMs = 200;

// The reason the lock could not be taken.
QString lockFailure(const QLockFile& lock, const QString& path) {
    switch (lock.error()) {
    case QLockFile::LockFailedError:
        return QStringLiteral("another program holds %1").arg(path);
    case QLockFile::PermissionError:
        return QStringLiteral("%1: %2").arg(path, qt_error_string(EACCES));
    default:
        return QStringLiteral("%1 cannot be made").arg(path);
    }
}

// The file's lines but those whose value is a serialised variant, which the program never writes:
// Qt reads such a value through a data stream, and a garbled one can ask it for gigabytes.
QByteArray withoutVariants(const QByteArray& contents) {
    QByteArray kept;
    for (const QByteArray& line : contents.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals >= 0 && line.mid(equals + 1).trimmed().startsWith("@Variant(")) continue;
        kept += line + '\n';
    }
    return kept;
}

// Whether the file at path holds a serialised variant; false when it cannot be read.
bool holdsVariants(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll().contains("@Variant(");
}

// A copy of the settings file, without its variants, in a folder of its own for QSettings to read
// and write.
class SettingsCopy final {
public:
    // Copies the file at path, or makes an empty one where there is none yet; made() says
    // whether it could, reason() why not.
    explicit SettingsCopy(const QString& path) {
        if (!folder.isValid()) {
            why = folder.errorString();
            return;
        }
        QByteArray contents;
        if (QFileInfo::exists(path)) {
            QFile original(path);
            if (!original.open(QIODevice::ReadOnly)) {
                why = QStringLiteral("%1: %2").arg(path, original.errorString());
                return;
            }
            contents = withoutVariants(original.readAll());
        }
        QFile copy(this->path());
        if (!copy.open(QIODevice::WriteOnly) || copy.write(contents) != contents.size())
            why = copy.errorString();
    }

    bool made() const { return why.isEmpty(); }
    const QString& reason() const { return why; }
    QString path() const { return folder.filePath(QStringLiteral("morvane.conf")); }

private:
    QTemporaryDir folder;
    QString why;
};

// The file's contents with the value under the key and, but for it, only the program's own keys
// that hold what they should; written as Qt writes an INI file, in a folder of its own.
std::optional<QByteArray> contentsKeeping(const QString& path, const QString& key,
                                          const QVariant& value, QString& reason) {
    const SettingsCopy settingsCopy(path);
    if (!settingsCopy.made()) {
        reason = settingsCopy.reason();
        return std::nullopt;
    }
    const QString copy = settingsCopy.path();
    {
        QSettings settings(copy, QSettings::IniFormat);
        for (const QString& stored : settings.allKeys())
            if (stored != key && !holdsWhatItShould(stored, settings.value(stored)))
                settings.remove(stored);
        settings.setValue(key, value);
        settings.sync();
    }
    QFile written(copy);
    if (!written.open(QIODevice::ReadOnly)) {
        reason = written.errorString();
        return std::nullopt;
    }
    return written.readAll();
}

// Replaces the file with the contents, through a temporary file beside it.
QString replaceWith(const QString& path, const QByteArray& contents) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    errno = 0;
    if (file.write(contents) != contents.size() || !file.flush()) {
        const QString reason = errno != 0 ? qt_error_string(errno) : file.errorString();
        file.cancelWriting();
        file.commit();
        return reason;
    }
    errno = 0;
    if (!file.commit()) return errno != 0 ? qt_error_string(errno) : file.errorString();
    return {};
}

} // namespace

Preferences::Preferences()
    : file(configFolder() + QStringLiteral("/morvane/morvane.conf")) {}

QVariant Preferences::read(const QString& key) const {
    if (!notARegularFile(file, true).isEmpty() || !QFileInfo::exists(file)) return {};
    const QuietQt quiet;
    // A file with variants is read from a copy without them; the program writes nothing else
    // when it only reads its choices.
    if (!holdsVariants(file)) return QSettings(file, QSettings::IniFormat).value(key);
    const SettingsCopy copy(file);
    if (!copy.made()) return {};
    return QSettings(copy.path(), QSettings::IniFormat).value(key);
}

QString Preferences::keep(const QString& key, const QVariant& value) {
    const QString lockPath = file + QStringLiteral(".lock");
    if (QString refused = notARegularFile(file, true); !refused.isEmpty()) return refused;
    if (QString refused = notARegularFile(lockPath, false); !refused.isEmpty()) return refused;
    if (!QDir().mkpath(QFileInfo(file).path()))
        return QStringLiteral("%1 cannot be made").arg(QFileInfo(file).path());
    QLockFile lock(lockPath);
    if (!lock.tryLock(lockWaitMs)) return lockFailure(lock, lockPath);
    const QuietQt quiet;
    QString reason;
    const std::optional<QByteArray> contents = contentsKeeping(file, key, value, reason);
    if (!contents) return reason;
    return replaceWith(file, *contents);
}

int Preferences::zoom() const {
    return zoomIn(read(zoomKey)).value_or(smallestZoom);
}

QString Preferences::setZoom(int factor) {
    return keep(zoomKey, factor);
}

std::optional<int> Preferences::speed() const {
    const Speed* found = speedIn(read(speedKey));
    if (!found) return std::nullopt;
    return found->passesPerSecond;
}

QString Preferences::setSpeed(int passesPerSecond) {
    const auto found = std::ranges::find(speeds, passesPerSecond, &Speed::passesPerSecond);
    if (found == speeds.end()) return {};
    return keep(speedKey, QString::fromLatin1(found->key));
}

QString Preferences::saveFolder() const {
    const QString folder = folderIn(read(folderKey));
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QString();
}

QString Preferences::setSaveFolder(const QString& folder) {
    return keep(folderKey, folder);
}
