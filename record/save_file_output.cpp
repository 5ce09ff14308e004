/*
 * Passes an animation's bytes straight on to a QSaveFile and keeps the reason of a failed write or
 * seek as text for problem().
 */
#include "record/save_file_output.h"

#include "record/file_failure.h"

#include <QSaveFile>
#include <cerrno>

bool SaveFileOutput::append(const std::uint8_t* bytes, std::size_t count) {
    const auto size = static_cast<qint64>(count);
    errno = 0;
    if (file.write(reinterpret_cast<const char*>(bytes), size) == size && file.flush()) return true;
    reason = failureOf(file, errno);
    return false;
}

bool SaveFileOutput::overwrite(std::uint64_t offset, const std::uint8_t* bytes, std::size_t count) {
    const qint64 end = file.pos();
    errno = 0;
    if (!file.seek(static_cast<qint64>(offset))) {
        reason = failureOf(file, errno);
        return false;
    }
    // Goes back to where writing stood, so that the next append continues there.
    return append(bytes, count) && file.seek(end);
}
