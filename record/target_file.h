#pragma once

#include <QSaveFile>
#include <QString>

// A file written through a temporary file beside it, which replaces the target only once it is
// complete. A target that is not a regular file (a device, a pipe, a link loop) is refused when
// the file is opened, and again when it would be replaced, should it have become one, or a
// folder or a link, while the file was written: it is then left as it is and what was written
// is dropped.
class TargetFile final {
public:
    explicit TargetFile(const QString& path);

    // Opens the temporary file; the reason when the target may not be written, else empty.
    QString open();
    // Makes what was written the target; the reason when it could not, and then nothing is left.
    QString commit();
    // Drops what was written, at once, leaving the target as it was.
    void discard();

    // The temporary file, open once open() succeeded.
    QSaveFile& device() { return file; }
    // Why the last call on the temporary file failed, in Qt's words.
    QString errorString() const { return file.errorString(); }
    const QString& path() const { return target; }

private:
    QString target;
    QSaveFile file;
    // Whether the target was a symbolic link when the file was opened, which is then written
    // through.
    bool wasLink = false;
};
