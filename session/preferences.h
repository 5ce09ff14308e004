#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

// The choices the program remembers from one run to the next: the zoom, the speed and the
// folder of the last saved file, in $XDG_CONFIG_HOME/morvane/morvane.conf. The design's own
// settings are never kept. A missing, unreadable or garbled file gives the defaults without a
// word, and a garbled one is replaced by one of the program's keys alone the next time a choice
// is kept; a file that cannot be written is left as it is. A file that is not a regular file,
// such as a pipe or a link to /dev/null, is neither read nor written. None of it stops the
// program.
class Preferences final {
public:
    Preferences();
    // Lets the file go, as quietly as it was read.
    ~Preferences();

    // The zoom, 1 to 4; 1 unless one was chosen.
    int zoom() const;
    void setZoom(int factor);
    // The passes a second of the speed last chosen, if one ever was.
    std::optional<int> speed() const;
    void setSpeed(int passesPerSecond);
    // The folder the last picture or recording was saved in, if it still exists.
    QString saveFolder() const;
    void setSaveFolder(const QString& folder);

private:
    // The value kept under the key; invalid when there is none, without a word on the terminal
    // however garbled the file.
    QVariant read(const QString& key) const;
    // Keeps the value under the key, and in the file nothing else but the program's own keys
    // that hold what they should.
    void keep(const QString& key, const QVariant& value);

    // Null when the file is not a regular file.
    std::unique_ptr<QSettings> settings;
};
