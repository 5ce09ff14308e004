/*
 * Makes one picture or one recording from a session's walk and turns the outcome into an exit
 * status. runHeadless picks the job and catches memory running out. A picture is drawn by running
 * passes directly, while a recording drives the session's own loop through SimulatedSession, which
 * moves the shared SimulatedClock. For a recording the session has to be built on that clock, and
 * for both its settings have to be applied first.
 */
#include "app/headless.h"

#include "app/command_line.h"
#include "app/printable.h"
#include "app/simulated_clock.h"
#include "record/animation_recording.h"
#include "record/encoding/pace.h"
#include "record/picture_file.h"
#include "record/recorder/simulated_recording.h"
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
    const QString said = QString::fromStdString(recording.recorder().cutShortSaid(secondsAsked));
    std::fputs(terminalLine(aboutFile(recording.path(), said)).constData(), stderr);
    return 1;
}

// The session's walk on SimulatedClock, which the recording moves, each frame it shows taken as
// it comes.
class SimulatedSession final : public SimulatedWalk {
public:
    // The handler is connected before the walk is set running, so a frame shown by the start
    // already finds it. shown is declared before taking, so it exists by then.
    explicit SimulatedSession(WalkSession& session)
        : session(session)
        , taking(QObject::connect(&session, &WalkSession::frameShown, &session,
                                  [this](const WalkFrame& frame) {
                                      shown = Frame{frame.deadlineNs, frame.changed};
                                  })) {
        session.setRunning(true);
    }
    // The handler holds this and the session outlives it, so without the disconnect a later frame
    // would reach a destroyed object.
    ~SimulatedSession() override { QObject::disconnect(taking); }

    std::int64_t nowNs() const override { return SimulatedClock::now(); }
    std::optional<Frame> runTurn(std::int64_t ns) override {
        // The clock moves first, so the turn runs at the new time. Clearing shown keeps an old
        // frame from being returned again: a turn that shows nothing gives nullopt.
        SimulatedClock::advance(ns);
        shown.reset();
        session.runTurn();
        return shown;
    }
    Frame stop() override {
        shown.reset();
        session.setRunning(false);
        // When stopping shows no frame, one is made for the current time with an empty change.
        return shown.value_or(Frame{nowNs(), {}});
    }
    const std::uint32_t* picture() const override { return session.raster().words(); }

private:
    WalkSession& session;
    std::optional<Frame> shown;
    QMetaObject::Connection taking;
};

// Runs the passes, making each change once the passes before it have run.
void runPassesWithChanges(WalkSession& session, qint64 passes, WalkChanges changes) {
    // With 6000 passes and changes at 1000 and 5200, the walk runs 1000 passes, then 4200, then
    // the last 800.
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
    // An empty reason means success, here and from writePng.
    if (const QString reason = target.open(); !reason.isEmpty())
        return refused(command.renderPath, reason);
    runPassesWithChanges(session, command.passes, command.changes);
    const QString reason = writePng(pictureOf(session.raster(), session.zoom()), target);
    return reason.isEmpty() ? 0 : refused(command.renderPath, reason);
}

int recordAnimation(WalkSession& session, const CommandLine& command) {
    const AnimationCanvas canvas =
        walkCanvas(session.walkState(), session.background(), session.zoom(), session.speed());
    AnimationRecording recording(command.recordPath, canvas, Pace::simulated);
    // The recording gets its first picture before SimulatedSession is built, as building that sets
    // the walk running.
    if (!recording.start(session.raster().words(), SimulatedClock::now()))
        return refused(command.recordPath, recording.problem());
    // Seconds become whole nanoseconds, so 2.5 gives 2500000000 and any smaller fraction is cut
    // off.
    const auto askedNs = static_cast<qint64>(command.seconds * 1e9);
    SimulatedSession walk(session);
    SimulatedRecording run(recording.recorder(), walk, askedNs);
    run.run(askedNs);
    if (!recording.finish(session.raster().words(), SimulatedClock::now()))
        return refused(command.recordPath, recording.problem());
    // Asked only after finish has succeeded, so a shortened recording is kept and gives 1, while a
    // failed write has already given 2.
    if (recording.recorder().cutShort(askedNs)) return cutShort(recording, command.seconds);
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
