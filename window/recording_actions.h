#pragma once

#include <QObject>
#include <QTimer>
#include <memory>

class AnimationRecording;
class Preferences;
class QWidget;
class Raster;
class WalkLoop;

// Recording the walk as an animated GIF or WebP through the standard save dialog, at the
// window's zoom, and stopping it. The
// walk never waits: the dialog and any message are window-modal, and frames are written as the
// loop shows them.
class RecordingActions final : public QObject {
    Q_OBJECT

public:
    RecordingActions(const Raster& raster, WalkLoop& walk, QWidget& window,
                     Preferences& preferences);
    ~RecordingActions() override;

    // Opens the save dialog, or stops the recording in progress.
    void toggle();
    // Records each surface pixel as a zoom x zoom block, from the next recording on.
    void setZoom(int factor) { zoom = factor; }
    // Starts recording into the file; a file that cannot be written is said at once, and no
    // recording starts. Returns whether it started.
    bool recordTo(const QString& path);
    // Finishes the recording in progress and makes its file; a failure is said in a message.
    // Returns whether the file was made.
    bool stop();
    bool isRecording() const { return recording != nullptr; }
    // The recording in progress, if any.
    const AnimationRecording* current() const { return recording.get(); }

signals:
    // Recording started or stopped.
    void recordingChanged(bool on);
    // The seconds recorded so far, once a second while recording.
    void secondsRecorded(int seconds);

private:
    void stoppedByItself(bool complete);
    void tick();

    const Raster& raster;
    WalkLoop& walk;
    QWidget& window;
    Preferences& preferences;
    std::unique_ptr<AnimationRecording> recording;
    QTimer clock;
    int zoom = 1;
};
