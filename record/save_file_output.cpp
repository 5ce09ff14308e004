#include "save_file_output.h"

#include <QSaveFile>

bool SaveFileOutput::append(const std::uint8_t* bytes, std::size_t count) {
    const auto size = static_cast<qint64>(count);
    return file.write(reinterpret_cast<const char*>(bytes), size) == size && file.flush();
}

bool SaveFileOutput::overwrite(std::uint64_t offset, const std::uint8_t* bytes, std::size_t count) {
    const qint64 end = file.pos();
    return file.seek(static_cast<qint64>(offset)) && append(bytes, count) && file.seek(end);
}
