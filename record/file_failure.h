#pragma once

#include <QString>

class QFileDevice;

// Why a call on the file failed: the system's reason, from the error number the call left, where
// it left one; else the file's own. A short write to a full disk leaves the file no error of its
// own, only the system's "No space left on device".
QString failureOf(const QFileDevice& file, int errorNumber);

// The reason a file may not be written at path, before anything is: the target, or what a link
// names, exists and is neither a regular file nor a folder, such as a device or a pipe, which a
// save would replace or block on, or links lead round in a loop. Empty when it may be.
QString unwritableTarget(const QString& path);
