/*
 * Drives a walk turn by turn and hands each frame that comes due to the recorder, in slices the
 * caller asks for until the end time is reached. The recorder must have been started at the
 * clock's time when this is constructed.
 */
#include "record/recorder/simulated_recording.h"

#include "design/frame_rate.h"
#include "record/recorder/walk_recorder.h"

#include <algorithm>

SimulatedRecording::SimulatedRecording(WalkRecorder& recorder, SimulatedWalk& walk,
                                       std::int64_t askedNs)
    : recorder(recorder)
    , walk(walk)
    , endNs(walk.nowNs() + askedNs)
    , startNs(walk.nowNs()) {}

SimulatedRecording::State SimulatedRecording::run(std::int64_t sliceNs) {
    const std::int64_t sliceEnd = std::min(endNs, walk.nowNs() + sliceNs);
    while (walk.nowNs() < sliceEnd && recorder.running()) {
        const auto frame = walk.runTurn(simulatedTurnNs);
        if (frame && !recorder.show(walk.picture(), frame->changed, frame->deadlineNs))
            return State::failed;
    }
    // A limit reached in show() completes the file and stops the recorder, so a stopped recorder
    // may still mean success.
    if (!recorder.running()) return recorder.made() ? State::made : State::failed;
    return walk.nowNs() < endNs ? State::going : finish();
}

std::int64_t SimulatedRecording::doneNs() const {
    return walk.nowNs() - startNs;
}

SimulatedRecording::State SimulatedRecording::finish() {
    const SimulatedWalk::Frame last = walk.stop();
    if (!recorder.show(walk.picture(), last.changed, last.deadlineNs)) return State::failed;
    // The last show() may have reached a limit and finished already.
    if (recorder.running() && !recorder.finish(walk.picture(), walk.nowNs())) return State::failed;
    return State::made;
}
