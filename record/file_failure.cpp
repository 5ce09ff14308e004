#include "record/file_failure.h"

#include <QFile>
#include <QFileDevice>
#include <cerrno>
#include <sys/stat.h>

QString failureOf(const QFileDevice& file, int errorNumber) {
    if (errorNumber != 0) return qt_error_string(errorNumber);
    return file.errorString();
}

QString unwritableTarget(const QString& path) {
    // A folder is refused by the file itself, which says so in the system's words; a link that
    // leads round in a loop is refused by the system's stat.
    struct stat target {};
    if (::stat(QFile::encodeName(path).constData(), &target) != 0)
        return errno == ELOOP ? qt_error_string(ELOOP) : QString();
    if (!S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode))
        return QStringLiteral("It is not a regular file");
    return {};
}
