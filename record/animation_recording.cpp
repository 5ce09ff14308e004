#include "animation_recording.h"

#include "backgrounds.h"
#include "gif_animation.h"
#include "raster.h"
#include "walk_loop.h"
#include "webp_animation.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// The encoder of the format at the zoom.
std::unique_ptr<AnimationEncoder> encoderFor(AnimationFormat format, AnimationOutput& output,
                                             int zoom, Pace pace) {
    if (format == AnimationFormat::webp)
        return std::make_unique<WebpAnimation>(output, Raster::width, Raster::height, zoom, pace);
    return std::make_unique<GifAnimation>(output, surfaceColours(), Raster::width, Raster::height,
                                          zoom);
}

} // namespace

std::optional<AnimationFormat> AnimationRecording::formatOf(const QString& path) {
    return formatOfExtension(QFileInfo(path).suffix().toStdString());
}

AnimationRecording::AnimationRecording(const QString& path, const Raster& raster, WalkLoop& walk,
                                       int zoom, QObject* parent)
    : QObject(parent)
    , target(path)
    , raster(raster)
    , walk(walk)
    , zoom(zoom)
    , file(path)
    , output(file) {}

AnimationRecording::~AnimationRecording() {
    if (animation) cancel();
}

bool AnimationRecording::start() {
    if (!file.open(QIODevice::WriteOnly)) return failWith(file.errorString());
    const Pace pace = walk.realTime() ? Pace::realTime : Pace::simulated;
    animation = encoderFor(formatOf(target).value_or(AnimationFormat::gif), output, zoom, pace);
    startNs = lastNs = walk.now();
    if (!animation->start(raster.words(), startNs)) {
        const QString why = writeProblem();
        cancel();
        return failWith(why);
    }
    encoder = std::make_unique<EncoderThread>(*animation, pace);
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
        discardFile();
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
    discardFile();
}

// The temporary file goes at once, not with the recording, so that a full disk has its room back
// before the next one starts.
void AnimationRecording::discardFile() {
    if (!file.isOpen()) return;
    file.cancelWriting();
    file.commit();
}

QString AnimationRecording::writeProblem() const {
    if (file.error() != QFileDevice::NoError || !animation) return file.errorString();
    return QString::fromStdString(animation->error());
}

bool AnimationRecording::failWith(const QString& why) {
    reason = why.isEmpty() ? QStringLiteral("the file could not be written") : why;
    return false;
}
