#include "app/headless.h"

#include "app/command_line.h"
#include "app/printable.h"
#include "app/simulated_clock.h"
#include "record/animation_recording.h"
#include "record/picture_file.h"
#include "record/target_file.h"
#include "session/walk_session.h"

#include <cerrno>
#include <cstdio>
#include <new>

namespace {

int refused(const QString& path, const QString& reason) {
    std::fputs(terminalLine(aboutFile(path, reason)).constData(), stderr);
    return 2;
}

// A recording that a limit ended before the time asked for: its file is kept, and said to hold
// less.
int cutShort(const AnimationRecording& recording, double secondsAsked) {
    const QString said =
        QStringLiteral("the recording stopped at its limit of %1; the file holds %2 of the %3 "
                       "seconds asked for.")
            .arg(recording.limitName(),
                 QString::number(static_cast<double>(recording.recordedNs()) / 1e9, 'f', 1),
                 QString::number(secondsAsked));
    std::fputs(terminalLine(aboutFile(recording.path(), said)).constData(), stderr);
    return 1;
}

// Runs the passes, making each change once the passes before it have run.
void runPassesWithChanges(WalkSession& session, qint64 passes, WalkChanges changes) {
    changes.replay(
        0, static_cast<quint64>(passes),
        [&](std::uint64_t count) { session.runPasses(static_cast<qint64>(count)); },
        [&](const WalkChange& change) {
            if (change.group)
                session.choose(*choiceOf(*change.group, change.code));
            else
                session.setBackground(change.code);
        });
}

} // namespace

// The target is opened before the passes run, so that one that cannot be written is refused at
// once.
int renderPicture(WalkSession& session, const CommandLine& command) {
    TargetFile target(command.renderPath);
    if (const QString reason = target.open(); !reason.isEmpty())
        return refused(command.renderPath, reason);
    runPassesWithChanges(session, command.passes, command.changes);
    const QString reason = writePng(pictureOf(session.raster(), session.zoom()), target);
    return reason.isEmpty() ? 0 : refused(command.renderPath, reason);
}

int recordAnimation(WalkSession& session, const CommandLine& command) {
    AnimationRecording recording(command.recordPath, session);
    if (!recording.start()) return refused(command.recordPath, recording.problem());
    const auto askedNs = static_cast<qint64>(command.seconds * 1e9);
    const qint64 end = SimulatedClock::now() + askedNs;
    session.setRunning(true);
    while (SimulatedClock::now() < end && recording.running()) {
        SimulatedClock::advance(FrameSchedule::simulatedTurnNs);
        session.runTurn();
    }
    session.setRunning(false);
    if (!recording.finish()) return refused(command.recordPath, recording.problem());
    if (recording.limitReached() != AnimationRecording::Limit::none &&
        recording.recordedNs() < askedNs)
        return cutShort(recording, command.seconds);
    return 0;
}

int runHeadless(WalkSession& session, const CommandLine& command) {
    const bool render = !command.renderPath.isEmpty();
    try {
        return render ? renderPicture(session, command) : recordAnimation(session, command);
    } catch (const std::bad_alloc&) {
        // The recording, gone with the stack, has dropped its file.
        return refused(render ? command.renderPath : command.recordPath, qt_error_string(ENOMEM));
    }
}
