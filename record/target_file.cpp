/*
 * Guards a save against a target that is not a regular file, by looking at the path when the file
 * is opened and again just before it is replaced. What the first look finds is kept for the
 * second, so open() must come before commit().
 */
#include "record/target_file.h"

#include "record/file_failure.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>

namespace {

// lstat's answer for the path: false when there is nothing there.
bool linkStatus(const QString& path, struct stat& status) {
    // Unlike stat, lstat describes a link itself and not what it leads to.
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// What a file that is not a regular one is, as a message names it.
QString kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return QStringLiteral("a folder");
    if (S_ISFIFO(mode)) return QStringLiteral("a named pipe (FIFO)");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("a device");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    if (S_ISLNK(mode)) return QStringLiteral("a symbolic link");
    return QStringLiteral("not a regular file");
}

} // namespace

TargetFile::TargetFile(const QString& path)
    : target(path)
    , file(path) {}

QString TargetFile::open() {
    if (const QString refused = unwritableTarget(target); !refused.isEmpty()) return refused;
    struct stat status {};
    wasLink = linkStatus(target, status) && S_ISLNK(status.st_mode);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    return {};
}

QString TargetFile::commit() {
    struct stat status {};
    QString became;
    if (linkStatus(target, status) && !S_ISREG(status.st_mode)) {
        // A link is accepted only if one was there at open() and its target may still be written;
        // a link that has appeared since is refused.
        if (!S_ISLNK(status.st_mode) || !wasLink)
            became = kindOf(status.st_mode);
        else if (const QString refused = unwritableTarget(target); !refused.isEmpty())
            became = QStringLiteral("a link to what is not a regular file");
    }
    if (!became.isEmpty()) {
        discard();
        return QStringLiteral("It became %1 while it was written, so it was left as it is and "
                              "what was written was dropped")
            .arg(became);
    }
    // Cleared so that an error left by an earlier call is not taken for this one's.
    errno = 0;
    if (file.commit()) return {};
    return failureOf(file, errno);
}

void TargetFile::discard() {
    if (!file.isOpen()) return;
    // After the cancel, commit() removes the temporary file instead of replacing the target with
    // it.
    file.cancelWriting();
    file.commit();
}
