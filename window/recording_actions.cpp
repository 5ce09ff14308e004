#include "recording_actions.h"

#include "animation_recording.h"
#include "preferences.h"
#include "save_dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr SaveKind animationFile{"recordAnimationDialog", "Record Animation",
                                 "GIF animations (*.gif)", "gif"};
constexpr int tickMs = 250;

QString named(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

RecordingActions::RecordingActions(const Raster& raster, WalkLoop& walk, QWidget& window,
                                   Preferences& preferences)
    : QObject(&window)
    , raster(raster)
    , walk(walk)
    , window(window)
    , preferences(preferences) {
    clock.setInterval(tickMs);
    connect(&clock, &QTimer::timeout, this, &RecordingActions::tick);
}

RecordingActions::~RecordingActions() = default;

void RecordingActions::toggle() {
    if (isRecording()) {
        stop();
        return;
    }
    askForFile(window, preferences, animationFile, *this,
               [this](const QString& path) { recordTo(path); });
}

bool RecordingActions::recordTo(const QString& chosen) {
    if (isRecording()) return false;
    const QString path = withExtension(chosen, animationFile);
    auto started = std::make_unique<AnimationRecording>(path, raster, walk);
    if (!started->start()) {
        showFileMessage(
            window, "recordFailedMessage", QMessageBox::Warning, QStringLiteral("Record Animation"),
            QStringLiteral("The animation could not be recorded to “%1”.").arg(named(path)),
            started->problem());
        return false;
    }
    recording = std::move(started);
    connect(recording.get(), &AnimationRecording::stoppedByItself, this,
            &RecordingActions::stoppedByItself);
    preferences.setSaveFolder(QFileInfo(path).absolutePath());
    clock.start();
    emit recordingChanged(true);
    emit secondsRecorded(0);
    return true;
}

bool RecordingActions::stop() {
    if (!isRecording()) return false;
    clock.stop();
    const bool made = recording->finish();
    if (!made)
        showFileMessage(window, "recordFailedMessage", QMessageBox::Warning,
                        QStringLiteral("Record Animation"),
                        QStringLiteral("The animation could not be saved to “%1”.")
                            .arg(named(recording->path())),
                        recording->problem());
    recording.reset();
    emit recordingChanged(false);
    return made;
}

// A limit was reached, with the file kept, or a write failed, with nothing left behind.
void RecordingActions::stoppedByItself(bool complete) {
    clock.stop();
    const QString path = named(recording->path());
    if (complete)
        showFileMessage(window, "recordLimitMessage", QMessageBox::Information,
                        QStringLiteral("Record Animation"),
                        QStringLiteral("Recording stopped at its limit of ten minutes or 200 MB; "
                                       "the animation is saved in “%1”.")
                            .arg(path),
                        {});
    else
        showFileMessage(window, "recordFailedMessage", QMessageBox::Warning,
                        QStringLiteral("Record Animation"),
                        QStringLiteral("Recording stopped: “%1” could not be written.").arg(path),
                        recording->problem());
    recording.release()->deleteLater();
    emit recordingChanged(false);
}

void RecordingActions::tick() {
    if (recording) emit secondsRecorded(static_cast<int>(recording->recordedNs() / 1'000'000'000));
}
