#pragma once

#include "walk/changed_box.h"

#include <cstdint>
#include <optional>

class WalkRecorder;

// A walk that a recording without a display runs itself, on a simulated clock.
class SimulatedWalk {
public:
    // A frame the walk shows: its deadline and what changed since the frame before.
    struct Frame {
        std::int64_t deadlineNs;
        DirtyBox changed;
    };

    virtual ~SimulatedWalk() = default;

    // The simulated clock now, in nanoseconds.
    virtual std::int64_t nowNs() const = 0;
    // Moves the clock on by the nanoseconds and runs a turn: the frame, if one is due.
    virtual std::optional<Frame> runTurn(std::int64_t ns) = 0;
    // Stops the walk: the frame that shows it as it stands.
    virtual Frame stop() = 0;
    // The walk's picture as it stands.
    virtual const std::uint32_t* picture() const = 0;
};

// Records seconds of a walk on the simulated clock, as a run without a display makes them: the
// clock a millisecond on between turns, each frame the walk shows kept, the walk waiting for the
// encoder, so that the same options make the same file on any machine. It runs in slices, so
// that a front end can say how far it is and stop it between two.
class SimulatedRecording final {
public:
    // Whether there is more to make, the file is whole, or it could not be written.
    enum class State { going, made, failed };

    // Records askedNs of the walk, from the clock's time now, with the recorder, which has
    // started there; both outlive it.
    SimulatedRecording(WalkRecorder& recorder, SimulatedWalk& walk, std::int64_t askedNs);

    // Makes up to this many more nanoseconds of the recording.
    State run(std::int64_t sliceNs);
    // The nanoseconds of the walk recorded so far.
    std::int64_t doneNs() const;

private:
    // Stops the walk and finishes the file with it as it stands.
    State finish();

    WalkRecorder& recorder;
    SimulatedWalk& walk;
    std::int64_t endNs;
    std::int64_t startNs;
};
