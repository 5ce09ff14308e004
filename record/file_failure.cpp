#include "record/file_failure.h"

#include <QFileDevice>
#include <QFileInfo>

QString failureOf(const QFileDevice& file, int errorNumber) {
    if (errorNumber != 0) return qt_error_string(errorNumber);
    return file.errorString();
}

QString unwritableTarget(const QString& path) {
    // A folder is refused by the file itself, which says so in the system's words.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir())
        return QStringLiteral("It is not a regular file");
    return {};
}
