#pragma once

#include "record/recorder/walk_recorder.h"
#include "record/save_file_output.h"
#include "record/target_file.h"

#include <QObject>
#include <QString>
#include <memory>

// A recording of the walk into a file, written through a temporary file as it goes, which becomes
// the file only when the recording finishes whole; a target that is not a regular file is never
// opened. The recorder keeps the frames and the limits.
class AnimationRecording final : public QObject {
    Q_OBJECT

public:
    // Records pictures of the canvas into the file at path, once start succeeds, in the animation
    // format its extension names.
    AnimationRecording(const QString& path, const AnimationCanvas& canvas, Pace pace,
                       QObject* parent = nullptr);
    ~AnimationRecording() override;

    // Opens the file and takes the picture as the first frame, shown from the time given; false
    // with the reason in problem() when the file cannot be written.
    bool start(const std::uint32_t* picture, qint64 timeNs);
    // Takes a frame shown: the picture, changed only within the box, due at the time given.
    void recordFrame(const std::uint32_t* picture, const DirtyBox& changed, qint64 timeNs);
    // Ends the recording with the picture as it stands at the time given and makes the file;
    // false (and no file) when it could not be completed. True again once the file is made.
    bool finish(const std::uint32_t* picture, qint64 timeNs);
    // Drops the recording, leaving no file.
    void cancel();

    const QString& path() const { return target; }
    // Whether frames are being recorded: started, and not yet finished or stopped.
    bool running() const { return frameRecorder && frameRecorder->running(); }
    // Why the recording could not be written.
    const QString& problem() const { return reason; }
    // The recorder's counts, limit and messages, once started.
    const WalkRecorder& recorder() const { return *frameRecorder; }
    // The recorder, for a run that gives it the frames itself; finish then makes the file.
    WalkRecorder& recorder() { return *frameRecorder; }

signals:
    // The recording stopped by itself: a write failed (problem() says why) or a limit was
    // reached (the file is complete).
    void stoppedByItself(bool complete);

private:
    // Makes the file of the recording finished; false with the reason when it could not.
    bool commit();
    bool failWith(const QString& why);

    QString target;
    AnimationCanvas canvas;
    Pace pace;
    TargetFile file;
    SaveFileOutput output;
    std::unique_ptr<WalkRecorder> frameRecorder;
    // Whether the file is made.
    bool committed = false;
    QString reason;
};
