/*
 * Feeds pictures to a recorder that writes through a temporary file, which becomes the target only
 * on commit. A successful start comes first; recordFrame then takes frames until finish, cancel or
 * the recorder's own stop, and failWith keeps the reason of a failure.
 */
#include "record/animation_recording.h"

// output takes its device from file, so file has to be declared before it.
AnimationRecording::AnimationRecording(const QString& path, const AnimationCanvas& canvas,
                                       Pace pace, QObject* parent)
    : QObject(parent)
    , target(path)
    , canvas(canvas)
    , pace(pace)
    , file(path)
    , output(file.device()) {}

AnimationRecording::~AnimationRecording() {
    if (frameRecorder && !committed) cancel();
}

bool AnimationRecording::start(const std::uint32_t* picture, qint64 timeNs) {
    const auto format = formatOfPath(target.toStdString(), animationFormats);
    if (!format)
        return failWith(QStringLiteral("Its name does not end in %1")
                            .arg(QString::fromStdString(extensionsOf(animationFormats))));
    if (const QString refused = file.open(); !refused.isEmpty()) return failWith(refused);
    frameRecorder =
        std::make_unique<WalkRecorder>(output, *entryOf(*format, animationFormats), canvas, pace);
    if (frameRecorder->start(picture, timeNs)) return true;
    // Copied first, since cancel destroys the recorder that holds the message.
    const QString why = QString::fromStdString(frameRecorder->problem());
    cancel();
    return failWith(why);
}

void AnimationRecording::recordFrame(const std::uint32_t* picture, const DirtyBox& changed,
                                     qint64 timeNs) {
    if (!running()) return;
    if (!frameRecorder->show(picture, changed, timeNs)) {
        failWith(QString::fromStdString(frameRecorder->problem()));
        file.discard();
        emit stoppedByItself(false);
    } else if (!frameRecorder->running()) {
        // The frame was taken but the recorder has ended by itself; once this commit succeeds, a
        // later finish just returns true.
        emit stoppedByItself(commit());
    }
}

bool AnimationRecording::finish(const std::uint32_t* picture, qint64 timeNs) {
    if (!frameRecorder) return false;
    if (committed) return true;
    // A recorder that has already made its animation is not finished again; only the commit
    // remains.
    if (!frameRecorder->made() && !frameRecorder->finish(picture, timeNs)) {
        file.discard();
        return failWith(QString::fromStdString(frameRecorder->problem()));
    }
    return commit();
}

bool AnimationRecording::commit() {
    if (const QString refused = file.commit(); !refused.isEmpty()) return failWith(refused);
    committed = true;
    return true;
}

// The temporary file goes at once, not with the recording, so that a full disk has its room back
// before the next one starts.
void AnimationRecording::cancel() {
    frameRecorder.reset();
    file.discard();
}

bool AnimationRecording::failWith(const QString& why) {
    // An empty reason is replaced, so problem() has text after a failure.
    reason = why.isEmpty() ? QStringLiteral("the file could not be written") : why;
    return false;
}
