/*
 * Records the walk to an animation file from the moment a path is chosen until the user stops it
 * or it stops by itself. The recording pointer is the whole state: it is set once a start has
 * succeeded and emptied at either ending. In between, each frame the session shows is passed on,
 * and a timer reports the length so far. Both endings stop the timer and disconnect the frames
 * before letting the recording go, because recordFrame uses the pointer unchecked.
 */
#include "window/recording_actions.h"

#include "record/animation_recording.h"
#include "record/encoding/pace.h"
#include "record/recorder/file_formats.h"
#include "session/walk_session.h"
#include "walk/raster.h"
#include "window/save_dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The save dialog's handlers hold a reference to this after askForFile has returned, so it has to
// outlive that call.
constexpr SaveKind animationFile{"recordAnimationDialog", animationFormats};
constexpr int tickMs = 250;

// Says that the animation at the path failed, in a sentence of what went wrong where %1 is the
// file, with the reason under it.
void showRecordFailure(QWidget& window, const char* sentence, const QString& path,
                       const QString& reason) {
    showFileMessage(window, "recordFailedMessage", QMessageBox::Warning,
                    QStringLiteral("Record Animation"),
                    QString::fromUtf8(sentence).arg(QDir::toNativeSeparators(path)), reason);
}

} // namespace

RecordingActions::RecordingActions(WalkSession& session, QWidget& window)
    : QObject(&window)
    , session(session)
    , window(window) {
    clock.setInterval(tickMs);
    connect(&clock, &QTimer::timeout, this, &RecordingActions::tick);
}

// Defined here, where AnimationRecording is a complete type, as unique_ptr needs that to delete
// it.
RecordingActions::~RecordingActions() = default;

void RecordingActions::toggle() {
    if (isRecording()) {
        stopRecording();
        return;
    }
    // "Record Animation — 640 × 400"
    const QString title = tr("Record Animation \u2014 %1 \u00d7 %2")
                              .arg(Raster::width * session.zoom())
                              .arg(Raster::height * session.zoom());
    // Returns while the dialog is still open; recordTo runs later, and so checks again that
    // nothing is being recorded.
    askForFile(window, session, animationFile, title, *this,
               [this](const QString& path) { recordTo(path); });
}

bool RecordingActions::recordTo(const QString& path) {
    if (isRecording()) return false;
    const AnimationCanvas canvas =
        walkCanvas(session.walkState(), session.background(), session.zoom(), session.speed());
    // Held locally until it has started, so a failure leaves isRecording() false and emits no
    // signal.
    auto started = std::make_unique<AnimationRecording>(
        path, canvas, session.realTime() ? Pace::realTime : Pace::simulated);
    if (!started->start(session.raster().words(), session.now())) {
        showRecordFailure(window, "The animation could not be recorded to “%1”.", path,
                          started->problem());
        return false;
    }
    recording = std::move(started);
    connect(recording.get(), &AnimationRecording::stoppedByItself, this,
            &RecordingActions::sayWhyItStopped);
    // Has to be undone at each ending, or the next recording would be given every frame twice.
    connect(&session, &WalkSession::frameShown, this, &RecordingActions::recordFrame);
    session.setSaveFolder(QFileInfo(path).absolutePath());
    clock.start();
    emit recordingChanged(true);
    emit secondsRecorded(0);
    return true;
}

bool RecordingActions::stopRecording() {
    if (!isRecording()) return false;
    clock.stop();
    disconnect(&session, &WalkSession::frameShown, this, &RecordingActions::recordFrame);
    const bool made = recording->finish(session.raster().words(), session.now());
    if (!made)
        showRecordFailure(window, "The animation could not be saved to “%1”.", recording->path(),
                          recording->problem());
    else if (recording->recorder().framesMerged() > 0)
        sayFramesMerged();
    // Let go only now, as the messages above read its path and problem, but before the signal, so
    // that listeners find isRecording() false.
    recording.reset();
    emit recordingChanged(false);
    return made;
}

// The machine could not keep up: the file is whole, but some pictures were merged into the next.
void RecordingActions::sayFramesMerged() {
    showFileMessage(window, "recordMergedMessage", QMessageBox::Information,
                    QStringLiteral("Record Animation"),
                    QString::fromStdString(recording->recorder().mergedSaid(
                        QDir::toNativeSeparators(recording->path()).toStdString())),
                    {});
}

// A limit was reached, with the file kept, or a write failed, with nothing left behind.
void RecordingActions::sayWhyItStopped(bool complete) {
    clock.stop();
    disconnect(&session, &WalkSession::frameShown, this, &RecordingActions::recordFrame);
    if (complete)
        showFileMessage(window, "recordLimitMessage", QMessageBox::Information,
                        QStringLiteral("Record Animation"),
                        QString::fromStdString(recording->recorder().limitSaid(
                            QDir::toNativeSeparators(recording->path()).toStdString())),
                        {});
    else
        showRecordFailure(window, "Recording stopped: “%1” could not be written.",
                          recording->path(), recording->problem());
    // This runs from the recording's own signal, so deleting it here could destroy the sender
    // while it is still emitting; release() makes isRecording() false at once all the same.
    recording.release()->deleteLater();
    emit recordingChanged(false);
}

void RecordingActions::recordFrame(const WalkFrame& frame) {
    // Timed by the frame's deadline, so a late call does not shift it.
    recording->recordFrame(frame.raster.words(), frame.changed, frame.deadlineNs);
}

void RecordingActions::tick() {
    // Whole seconds, rounded down: 2,750,000,000 ns gives 2.
    if (recording)
        emit secondsRecorded(
            static_cast<int>(recording->recorder().recordedNs(session.now()) / 1'000'000'000));
}
