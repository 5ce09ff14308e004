#include "animation_recording.h"

#include "backgrounds.h"
#include "gif_animation.h"
#include "raster.h"
#include "walk_loop.h"

#include <algorithm>

AnimationRecording::AnimationRecording(const QString& path, const Raster& raster, WalkLoop& walk,
                                       QObject* parent)
    : QObject(parent)
    , target(path)
    , raster(raster)
    , walk(walk)
    , file(path) {}

AnimationRecording::~AnimationRecording() {
    if (animation) cancel();
}

bool AnimationRecording::start() {
    if (!file.open(QIODevice::WriteOnly)) return failWith(file.errorString());
    animation = std::make_unique<GifAnimation>(
        [this](const std::uint8_t* bytes, std::size_t count) {
            return file.write(reinterpret_cast<const char*>(bytes), static_cast<qint64>(count)) ==
                   static_cast<qint64>(count);
        },
        surfaceColours());
    startNs = lastNs = walk.now();
    if (!animation->start(raster.words(), startNs)) {
        const QString why = writeProblem();
        cancel();
        return failWith(why);
    }
    // Each frame goes to the disk as it comes, so that a full disk stops the recording at once.
    const auto pace =
        walk.realTime() ? EncoderThread::Pace::realTime : EncoderThread::Pace::simulated;
    encoder = std::make_unique<EncoderThread>(*animation, pace, [this] { return file.flush(); });
    connect(&walk, &WalkLoop::frameShown, this, &AnimationRecording::showFrame);
    return true;
}

qint64 AnimationRecording::recordedNs() const {
    return std::max<qint64>(walk.now() - startNs, 0);
}

void AnimationRecording::showFrame(qint64 deadlineNs) {
    if (!encoder) return;
    lastNs = std::max(lastNs, deadlineNs);
    ++shown;
    if (!encoder->show(raster.words(), lastNs)) {
        encoder->drain();
        const QString why = writeProblem();
        cancel();
        failWith(why);
        emit stoppedByItself(false);
        return;
    }
    if (lastNs - startNs >= longestNs || encoder->bytesWritten() >= largestBytes) {
        const bool made = finish();
        emit stoppedByItself(made);
    }
}

bool AnimationRecording::finish() {
    if (complete) return true;
    if (!animation) return false;
    disconnect(&walk, &WalkLoop::frameShown, this, &AnimationRecording::showFrame);
    const bool encoded = encoder->drain();
    encoder.reset();
    const bool written = encoded && animation->finish(raster.words(), std::max(lastNs, walk.now()));
    if (!written || !file.commit()) {
        const QString why = writeProblem();
        animation.reset();
        file.cancelWriting();
        return failWith(why);
    }
    animation.reset();
    complete = true;
    return true;
}

void AnimationRecording::cancel() {
    disconnect(&walk, &WalkLoop::frameShown, this, &AnimationRecording::showFrame);
    encoder.reset();
    animation.reset();
    file.cancelWriting();
}

QString AnimationRecording::writeProblem() const {
    if (file.error() != QFileDevice::NoError || !animation) return file.errorString();
    return QString::fromStdString(animation->error());
}

bool AnimationRecording::failWith(const QString& why) {
    reason = why.isEmpty() ? QStringLiteral("the file could not be written") : why;
    return false;
}
