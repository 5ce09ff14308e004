#include "headless.h"

#include "animation_recording.h"
#include "command_line.h"
#include "form1.h"
#include "picture_file.h"
#include "simulated_clock.h"
#include "surface_view.h"
#include "walk_loop.h"
#include "walk_pass.h"
#include "walk_state.h"

#include <cstdio>

namespace {

constexpr qint64 stepNs = 1'000'000;
constexpr qint64 passNs = 1'000;

int refused(const QString& path, const QString& reason) {
    std::fprintf(stderr, "morvane: %s: %s\n", qPrintable(path), qPrintable(reason));
    return 2;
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
    const qint64 end = SimulatedClock::now() + static_cast<qint64>(command.seconds * 1e9);
    window.Command1_Click();
    while (SimulatedClock::now() < end) {
        SimulatedClock::advance(stepNs);
        window.walkLoop().runTurn();
    }
    window.Command1_Click();
    if (!recording.finish()) return refused(command.recordPath, recording.problem());
    return 0;
}
