#pragma once

#include "design/limits.h"
#include "record/encoding/animation_encoder.h"
#include "record/save_file_output.h"
#include "record/target_file.h"

#include <QObject>
#include <QString>
#include <memory>

class WalkSession;
struct WalkFrame;

// A recording of the walk as an animation: a frame for every frame the loop shows, encoded on
// every core and written through a temporary file as it goes, which becomes the file only when
// the recording finishes whole. It stops by itself after ten minutes, before its file would pass
// 200 MB (the frame that would pass them is left out), and when the disk refuses a write. A target
// that is not a regular file is never opened.
class AnimationRecording final : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 longestNs = longestRecordingNs;
    static constexpr quint64 largestBytes = largestRecordingBytes;

    // The limit that ended a recording by itself, if one did.
    enum class Limit { none, length, size };

    // Records the frames the session shows into the file at path, once start succeeds: in the
    // animation format its extension names, each surface pixel a block of the session's zoom.
    AnimationRecording(const QString& path, const WalkSession& session, QObject* parent = nullptr);
    ~AnimationRecording() override;

    // Opens the file and takes the picture as it stands as the first frame; false with the
    // reason in problem() when the file cannot be written.
    bool start();
    // Ends the recording with the picture as it stands and makes the file; false (and no file)
    // when it could not be completed. True again once the file is made.
    bool finish();
    // Drops the recording, leaving no file.
    void cancel();

    const QString& path() const { return target; }
    // Whether frames are being recorded: started, and not yet finished or stopped.
    bool running() const { return recording; }
    // The limit that stopped the recording, as the messages name it.
    QString limitName() const;
    // Why the recording could not be written.
    const QString& problem() const { return reason; }
    // Nanoseconds recorded so far, on the session's clock; once the file is made, the time it
    // holds.
    qint64 recordedNs() const;
    Limit limitReached() const { return limit; }
    quint64 bytesWritten() const { return animation ? animation->bytesWritten() : 0; }
    // The frames the loop has shown since the start, and how many of them the encoder, behind
    // in real time, merged into the one after.
    quint64 framesShown() const { return shown; }
    quint64 framesMerged() const { return animation ? animation->mergedFrames() : merged; }

signals:
    // The recording stopped by itself: a write failed (problem() says why) or a limit was
    // reached (the file is complete).
    void stoppedByItself(bool complete);

private:
    // Takes the frame shown as the next picture of the animation.
    void recordFrame(const WalkFrame& frame);
    // Why writing failed: the encoder's reason, which names the system's, else the file's.
    QString writeProblem() const;
    bool failWith(const QString& why);
    // Drops the file being written.
    void discardFile();

    QString target;
    const WalkSession& session;
    int zoom;
    TargetFile file;
    SaveFileOutput output;
    std::unique_ptr<AnimationEncoder> animation;
    bool recording = false;
    // The frames merged, once the animation is closed.
    quint64 merged = 0;
    qint64 startNs = 0;
    qint64 lastNs = 0;
    qint64 endNs = 0;
    // The time the file holds, once made.
    qint64 heldNs = 0;
    Limit limit = Limit::none;
    quint64 shown = 0;
    bool complete = false;
    QString reason;
};
