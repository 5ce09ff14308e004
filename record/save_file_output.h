#pragma once

#include "record/encoding/animation_output.h"

#include <QString>

class QSaveFile;

// An animation's bytes into a file being saved. Each piece goes to the disk as it comes, so that
// a full disk stops the recording at once.
class SaveFileOutput final : public AnimationOutput {
public:
    // The file is open for writing and outlives the output.
    explicit SaveFileOutput(QSaveFile& file)
        : file(file) {}

    bool append(const std::uint8_t* bytes, std::size_t count) override;
    bool overwrite(std::uint64_t offset, const std::uint8_t* bytes, std::size_t count) override;
    std::string problem() const override { return reason.toStdString(); }

private:
    QSaveFile& file;
    QString reason;
};
