#pragma once

#include <QSettings>
#include <QString>
#include <optional>

// The choices the program remembers from one run to the next: the zoom, the speed and the
// folder of the last saved file, in $XDG_CONFIG_HOME/morvane/morvane.conf. The design's own
// settings are never kept. A missing, unreadable or garbled file gives the defaults, and a
// file that cannot be written is left as it is; neither stops the program.
class Preferences final {
public:
    Preferences();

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
    mutable QSettings settings;
};
