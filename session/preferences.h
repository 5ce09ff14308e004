#pragma once

#include <QString>
#include <QVariant>
#include <optional>

// The choices the program remembers from one run to the next: the zoom, the speed and the
// folder of the last saved file, in morvane/morvane.conf under $XDG_CONFIG_HOME (a relative one
// is ignored, as the XDG rule says). The design's own settings are never kept. A missing,
// unreadable or garbled file gives the defaults without a word, and a garbled one is replaced by
// one of the program's keys alone the next time a choice is kept. A file that is not a regular
// file, such as a pipe or a link to /dev/null, is neither read nor written, nor is the file kept
// through a lock file that is not a regular one, or one another run holds for longer than a
// moment: the choice is then not kept, and its setter says why. None of it stops or blocks the
// program.
class Preferences final {
public:
    Preferences();

    // The zoom, 1 to 4; 1 unless one was chosen.
    int zoom() const;
    // Each setter keeps its choice, and gives the reason it could not, else an empty text.
    QString setZoom(int factor);
    // The passes a second of the speed last chosen, if one ever was.
    std::optional<int> speed() const;
    QString setSpeed(int passesPerSecond);
    // The folder the last picture or recording was saved in, if it still exists.
    QString saveFolder() const;
    QString setSaveFolder(const QString& folder);

    // Where the choices are kept.
    const QString& path() const { return file; }

private:
    // The value kept under the key; invalid when there is none, without a word on the terminal
    // however garbled the file.
    QVariant read(const QString& key) const;
    // Keeps the value under the key, and in the file nothing else but the program's own keys
    // that hold what they should; the reason it could not, else empty.
    QString keep(const QString& key, const QVariant& value);

    QString file;
};
