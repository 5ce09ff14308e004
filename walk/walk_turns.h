#pragma once

#include "walk/frame_schedule.h"
#include "walk/position_text.h"

#include <cstdint>
#include <optional>

class Raster;
class RandomSource;
struct WalkState;

// The walk as an animation loop runs it, whatever drives the loop: turns of the passes a frame
// schedule has due, on the state, the random source and the raster, each telling whether a frame
// is due after it.
class WalkTurns final {
public:
    // State, random source and pixels outlive the turns; frames come frameIntervalNs apart until
    // told otherwise.
    WalkTurns(WalkState& state, RandomSource& random, Raster& pixels, FrameSchedule::Clock clock,
              std::int64_t frameIntervalNs);

    FrameSchedule& schedule() { return frames; }
    const FrameSchedule& schedule() const { return frames; }

    // One turn: the passes due now, then the deadline of the frame to show, if one is due.
    std::optional<std::int64_t> runTurn();
    // Runs passes back to back, outside the schedule, until its clock reaches endNs, reading it
    // once in FrameSchedule::passesBetweenClockReads passes: a frame's budget at full speed where
    // the display, not the schedule, paces the frames.
    void runPassesUntil(std::int64_t endNs);
    // Runs this many passes at once, outside the schedule.
    void runPassesNow(std::int64_t count);

    // The position text of the last pass.
    const PositionText& positionText() const { return text; }
    // Whether a pass wrote the position text since the last call.
    bool takePositionChanged() { return text.takeChanged(); }
    // How many passes have run since the turns were made.
    std::uint64_t passCount() const { return passes; }

private:
    WalkState& state;
    RandomSource& random;
    Raster& pixels;
    FrameSchedule frames;
    PositionText text;
    std::uint64_t passes = 0;
};
