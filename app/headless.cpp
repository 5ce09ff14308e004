#include "app/headless.h"

#include "app/command_line.h"
#include "app/printable.h"
#include "app/simulated_clock.h"
#include "engine/walk_state.h"
#include "loop/walk_pass.h"
#include "record/animation_recording.h"
#include "record/picture_file.h"
#include "view/surface_view.h"
#include "walk/walk_loop.h"
#include "window/form1.h"

#include <cstdio>

namespace {

constexpr qint64 stepNs = 1'000'000;
constexpr qint64 passNs = 1'000;

int refused(const QString& path, const QString& reason) {
    std::fprintf(stderr, "morvane: %s: %s\n", qPrintable(printable(path)), qPrintable(reason));
    return 2;
}

// A recording that a limit ended before the time asked for: its file is kept, and said to hold
// less.
int cutShort(const AnimationRecording& recording, double secondsAsked) {
    std::fprintf(
        stderr,
        "morvane: %s: the recording stopped at its limit of %s; the file holds %s of the "
        "%s seconds asked for.\n",
        qPrintable(printable(recording.path())), qPrintable(recording.limitName()),
        qPrintable(QString::number(static_cast<double>(recording.recordedNs()) / 1e9, 'f', 1)),
        qPrintable(QString::number(secondsAsked)));
    return 1;
}

} // namespace

int renderPicture(Form1& window, WalkState& state, RandomSource& random,
                  const CommandLine& command) {
    SurfaceView& surface = window.surface();
    RasterWalkEngine engine(state, random, surface.raster());
    PositionText text;
    for (qint64 pass = 0; pass < command.passes; ++pass) {
        runPass(engine, state, text);
        SimulatedClock::advance(passNs);
    }
    const QString reason = writePng(surface.snapshot(command.zoom.value_or(1)), command.renderPath);
    return reason.isEmpty() ? 0 : refused(command.renderPath, reason);
}

int recordAnimation(Form1& window, const CommandLine& command) {
    AnimationRecording recording(command.recordPath, window.surface().raster(), window.walkLoop(),
                                 command.zoom.value_or(1));
    if (!recording.start()) return refused(command.recordPath, recording.problem());
    const auto askedNs = static_cast<qint64>(command.seconds * 1e9);
    const qint64 end = SimulatedClock::now() + askedNs;
    window.Command1_Click();
    while (SimulatedClock::now() < end && recording.running()) {
        SimulatedClock::advance(stepNs);
        window.walkLoop().runTurn();
    }
    window.Command1_Click();
    if (!recording.finish()) return refused(command.recordPath, recording.problem());
    if (recording.limitReached() != AnimationRecording::Limit::none &&
        recording.recordedNs() < askedNs)
        return cutShort(recording, command.seconds);
    return 0;
}
