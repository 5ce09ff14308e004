#include "animation_recording.h"

#include "backgrounds.h"
#include "gif_animation.h"
#include "raster.h"
#include "scaled_animation.h"
#include "walk_loop.h"
#include "webp_animation.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// The encoder of the format at the zoom. A WebP is squeezed for the smallest file in simulated
// time, where nobody waits for it, and in the window up to 3x, where that still keeps up with
// the walk at Full; at 4x it would fall behind and merge most frames, so there it is quick.
std::unique_ptr<AnimationEncoder> encoderFor(AnimationFormat format, AnimationEncoder::Write write,
                                             int zoom, bool realTime) {
    const int width = Raster::width * zoom;
    const int height = Raster::height * zoom;
    std::unique_ptr<AnimationEncoder> encoder;
    if (format == AnimationFormat::webp)
        encoder = std::make_unique<WebpAnimation>(
            std::move(write), width, height,
            realTime && zoom > 3 ? WebpAnimation::Effort::quick : WebpAnimation::Effort::smallest);
    else
        encoder = std::make_unique<GifAnimation>(std::move(write), surfaceColours(), width, height);
    if (zoom == 1) return encoder;
    return std::make_unique<ScaledAnimation>(std::move(encoder), zoom);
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
    , file(path) {}

AnimationRecording::~AnimationRecording() {
    if (animation) cancel();
}

bool AnimationRecording::start() {
    if (!file.open(QIODevice::WriteOnly)) return failWith(file.errorString());
    const auto write = [this](const std::uint8_t* bytes, std::size_t count) {
        return file.write(reinterpret_cast<const char*>(bytes), static_cast<qint64>(count)) ==
               static_cast<qint64>(count);
    };
    animation =
        encoderFor(formatOf(target).value_or(AnimationFormat::gif), write, zoom, walk.realTime());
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
