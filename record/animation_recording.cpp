#include "record/animation_recording.h"

#include "record/encoding/pace.h"
#include "record/file_formats.h"
#include "session/walk_session.h"
#include "walk/raster.h"

#include <algorithm>

AnimationRecording::AnimationRecording(const QString& path, const WalkSession& session,
                                       QObject* parent)
    : QObject(parent)
    , target(path)
    , session(session)
    , zoom(session.zoom())
    , file(path)
    , output(file.device()) {}

AnimationRecording::~AnimationRecording() {
    if (animation) cancel();
}

bool AnimationRecording::start() {
    const auto format = formatOfPath(target.toStdString(), animationFormats);
    if (!format)
        return failWith(QStringLiteral("Its name does not end in %1")
                            .arg(QString::fromStdString(extensionsOf(animationFormats))));
    if (const QString refused = file.open(); !refused.isEmpty()) return failWith(refused);
    const Pace pace = session.realTime() ? Pace::realTime : Pace::simulated;
    const AnimationCanvas canvas =
        walkCanvas(session.walkState(), session.background(), zoom, session.speed());
    animation = entryOf(*format, animationFormats)->makeEncoder(output, canvas, pace);
    animation->limitTo(largestBytes);
    startNs = lastNs = session.now();
    if (!animation->start(session.raster().words(), startNs)) {
        const QString why = writeProblem();
        cancel();
        return failWith(why);
    }
    recording = true;
    connect(&session, &WalkSession::frameShown, this, &AnimationRecording::recordFrame);
    return true;
}

qint64 AnimationRecording::recordedNs() const {
    if (complete) return heldNs;
    return std::max<qint64>(session.now() - startNs, 0);
}

void AnimationRecording::recordFrame(const WalkFrame& frame) {
    if (!recording) return;
    lastNs = std::max(lastNs, frame.deadlineNs);
    ++shown;
    if (!animation->show(frame.raster.words(), frame.changed, lastNs)) {
        const QString why = writeProblem();
        cancel();
        failWith(why);
        emit stoppedByItself(false);
        return;
    }
    if (lastNs - startNs >= longestNs) limit = Limit::length;
    if (animation->full()) limit = Limit::size;
    if (limit != Limit::none) {
        const bool made = finish();
        emit stoppedByItself(made);
    }
}

bool AnimationRecording::finish() {
    if (complete) return true;
    if (!animation) return false;
    disconnect(&session, &WalkSession::frameShown, this, &AnimationRecording::recordFrame);
    recording = false;
    endNs = std::max(lastNs, session.now());
    const bool encoded = animation->finish(session.raster().words(), endNs);
    merged = animation->mergedFrames();
    if (animation->full()) limit = Limit::size;
    heldNs = limit == Limit::size ? animation->heldNs() : std::max<qint64>(endNs - startNs, 0);
    if (!encoded) {
        const QString why = writeProblem();
        animation.reset();
        discardFile();
        return failWith(why);
    }
    animation.reset();
    if (const QString refused = file.commit(); !refused.isEmpty()) return failWith(refused);
    complete = true;
    return true;
}

void AnimationRecording::cancel() {
    disconnect(&session, &WalkSession::frameShown, this, &AnimationRecording::recordFrame);
    recording = false;
    animation.reset();
    discardFile();
}

// The temporary file goes at once, not with the recording, so that a full disk has its room back
// before the next one starts.
void AnimationRecording::discardFile() {
    file.discard();
}

QString AnimationRecording::limitName() const {
    return limit == Limit::size ? QStringLiteral("200 MB") : QStringLiteral("ten minutes");
}

QString AnimationRecording::writeProblem() const {
    if (animation && !animation->error().empty()) return QString::fromStdString(animation->error());
    return file.errorString();
}

bool AnimationRecording::failWith(const QString& why) {
    reason = why.isEmpty() ? QStringLiteral("the file could not be written") : why;
    return false;
}
