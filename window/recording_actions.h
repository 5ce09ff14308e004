#pragma once

#include <QObject>
#include <QTimer>
#include <memory>

class AnimationRecording;
class QWidget;
class WalkSession;
struct WalkFrame;

// Recording the walk as an animated GIF or WebP through the standard save dialog, at the
// window's zoom, and stopping it. The walk never waits: the dialog and any message are
// window-modal, and frames are written as the loop shows them.
class RecordingActions final : public QObject {
    Q_OBJECT

public:
    // The session and the window outlive the actions.
    RecordingActions(WalkSession& session, QWidget& window);
    ~RecordingActions() override;

    // Opens the save dialog, or stops the recording in progress.
    void toggle();
    // Starts recording into the file, at the session's zoom; a file that cannot be written is
    // said at once, and no recording starts. Returns whether it started.
    bool recordTo(const QString& path);
    // Finishes the recording in progress and makes its file; a failure is said in a message.
    // Returns whether the file was made.
    bool stopRecording();
    bool isRecording() const { return recording != nullptr; }
    // The recording in progress, if any.
    const AnimationRecording* current() const { return recording.get(); }

signals:
    // Recording started or stopped.
    void recordingChanged(bool on);
    // The seconds recorded so far, once a second while recording.
    void secondsRecorded(int seconds);

private:
    // Says why the recording stopped by itself, and lets it go.
    void sayWhyItStopped(bool complete);
    // Says that pictures were merged because the encoder was behind, and how many.
    void sayFramesMerged();
    // Gives the frame the session shows to the recording.
    void recordFrame(const WalkFrame& frame);
    void tick();

    WalkSession& session;
    QWidget& window;
    std::unique_ptr<AnimationRecording> recording;
    QTimer clock;
};
