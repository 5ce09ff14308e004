#include "design/limits.h"
#include "design/options.h"
#include "design/speeds.h"
#include "record/encoding/animation_encoder.h"
#include "record/encoding/animation_output.h"
#include "record/encoding/pace.h"
#include "record/file_formats.h"
#include "web/page_walk.h"

#include <algorithm>
#include <cstring>
#include <emscripten/emscripten.h>
#include <memory>
#include <vector>

namespace {

// A file kept in memory, for the page to hand to the browser as a download.
class MemoryFile final : public AnimationOutput {
public:
    bool append(const std::uint8_t* data, std::size_t count) override {
        bytes.insert(bytes.end(), data, data + count);
        return true;
    }
    bool overwrite(std::uint64_t offset, const std::uint8_t* data, std::size_t count) override {
        if (offset + count > bytes.size()) return false;
        std::copy_n(data, count, bytes.begin() + static_cast<std::ptrdiff_t>(offset));
        return true;
    }
    std::string problem() const override { return "the file could not be written"; }

    std::vector<std::uint8_t> bytes;
};

// Where a recording made on the simulated clock stands between its slices.
struct Simulated {
    std::int64_t startNs = 0;
    std::int64_t lastNs = 0;
    std::int64_t askedNs = 0;
    bool limited = false;
};

// A recording of the page: its file, its encoder, and the picture it is given, which the page
// writes the changed rows into before each frame.
struct Recording {
    MemoryFile file;
    std::unique_ptr<AnimationEncoder> encoder;
    std::vector<std::uint32_t> picture =
        std::vector<std::uint32_t>(static_cast<std::size_t>(Raster::width) * Raster::height);
    std::string problem;
    bool cutShort = false;
    std::int64_t heldNs = 0;
    Simulated simulated;
};

std::unique_ptr<Recording> recording;

bool begin(int format, int zoom, int background, const WalkState& walk, int passesPerSecond,
           Pace pace) {
    if (format < 0 || format >= static_cast<int>(animationFormats.size())) return false;
    recording = std::make_unique<Recording>();
    const AnimationCanvas canvas = walkCanvas(walk, background, zoom, passesPerSecond);
    recording->encoder = animationFormats[static_cast<std::size_t>(format)].makeEncoder(
        recording->file, canvas, pace);
    recording->encoder->limitTo(largestRecordingBytes);
    return true;
}

bool failed() {
    recording->problem = recording->encoder->error();
    return false;
}

} // namespace

extern "C" {

// Makes a recording of the page's walk as it runs: format 0 a GIF, 1 a WebP, at the zoom, on
// background 1..10, with marks of the colour set's code, clearing as the refresh's code says, at
// the passes a second of a speed. False for another format, set, refresh or rate.
EMSCRIPTEN_KEEPALIVE int recordingMake(int format, int zoom, int background, int colours,
                                       int refresh, int passesPerSecond) {
    if (!choiceOf(groupOf(Setting::colours), colours) ||
        !choiceOf(groupOf(Setting::refresh), refresh) || !speedOf(passesPerSecond))
        return 0;
    WalkState walk;
    walk.colours = static_cast<Colours>(colours);
    walk.refresh = static_cast<Refresh>(refresh);
    return begin(format, zoom, background, walk, passesPerSecond, Pace::realTime);
}

// Starts the recording from the picture written into recordingPicture(), shown from the time
// given.
EMSCRIPTEN_KEEPALIVE int recordingStart(double timeNs) {
    return recording->encoder->start(recording->picture.data(),
                                     static_cast<std::int64_t>(timeNs)) ||
           failed();
}

// The recording's picture, 320 x 200 words, for the page to write each frame's changes into.
EMSCRIPTEN_KEEPALIVE std::uint32_t* recordingPicture() {
    return recording->picture.data();
}

// The picture as shown from the time given, changed only within the box; false when it could
// not be taken. Once the file would pass its limit, recordingFull() says so.
EMSCRIPTEN_KEEPALIVE int recordingShow(int left, int top, int right, int bottom, double timeNs) {
    return recording->encoder->show(recording->picture.data(), {left, top, right, bottom},
                                    static_cast<std::int64_t>(timeNs)) ||
           failed();
}

EMSCRIPTEN_KEEPALIVE int recordingFull() {
    return recording->encoder->full();
}

// Ends the recording at the time given with the picture as it stands; the file is then whole.
EMSCRIPTEN_KEEPALIVE int recordingFinish(double timeNs) {
    const bool finished =
        recording->encoder->finish(recording->picture.data(), static_cast<std::int64_t>(timeNs));
    recording->heldNs = recording->encoder->heldNs();
    return finished || failed();
}

// Begins recording seconds of the page's walk, made on the simulated clock, as a run without a
// display does: at 60 frames a second, the clock a millisecond on between turns, each frame kept,
// so that the file is the program's, byte for byte. recordingOfSecondsRun makes it a slice at a
// time. False when it could not be begun.
EMSCRIPTEN_KEEPALIVE int recordingOfSeconds(int format, int zoom, int background, double seconds) {
    PageWalk& walk = pageWalk();
    if (!begin(format, zoom, background, walk.state, walk.turns.schedule().passRate(),
               Pace::simulated))
        return 0;
    Simulated& run = recording->simulated;
    run.startNs = run.lastNs = PageWalk::simulatedNow();
    run.askedNs = static_cast<std::int64_t>(seconds * 1e9);
    if (!recording->encoder->start(walk.pixels.words(), run.startNs)) return failed();
    FrameSchedule& schedule = walk.turns.schedule();
    schedule.setFrameInterval(FrameSchedule::sixtyAFrameNs);
    schedule.start(schedule.passRate());
    return 1;
}

// Makes up to this many more seconds of the recording begun: 1 while there is more to make, 2
// once the file is whole, 0 when it could not be written. recordingCutShort() then says whether a
// limit ended it before its time.
EMSCRIPTEN_KEEPALIVE int recordingOfSecondsRun(double seconds) {
    PageWalk& walk = pageWalk();
    AnimationEncoder& encoder = *recording->encoder;
    Simulated& run = recording->simulated;
    const std::int64_t end = run.startNs + run.askedNs;
    const std::int64_t sliceEnd =
        std::min(end, PageWalk::simulatedNow() + static_cast<std::int64_t>(seconds * 1e9));
    const auto show = [&](std::int64_t deadline) {
        run.lastNs = std::max(run.lastNs, deadline);
        if (!encoder.show(walk.pixels.words(), walk.pixels.takeDirty(), run.lastNs)) return false;
        run.limited = run.lastNs - run.startNs >= longestRecordingNs || encoder.full();
        return true;
    };
    while (PageWalk::simulatedNow() < sliceEnd && !run.limited) {
        PageWalk::advance(FrameSchedule::simulatedTurnNs);
        if (const auto deadline = walk.turns.runTurn(); deadline && !show(*deadline))
            return failed();
    }
    if (PageWalk::simulatedNow() < end && !run.limited) return 1;
    // Stopping shows the walk as it stands once more.
    if (!run.limited && !show(PageWalk::simulatedNow())) return failed();
    const std::int64_t endNs = std::max(run.lastNs, PageWalk::simulatedNow());
    if (!encoder.finish(walk.pixels.words(), endNs)) return failed();
    recording->heldNs = encoder.full() ? encoder.heldNs() : endNs - run.startNs;
    recording->cutShort = (run.limited || encoder.full()) && recording->heldNs < run.askedNs;
    return 2;
}

// The simulated seconds recorded so far.
EMSCRIPTEN_KEEPALIVE double recordingOfSecondsDone() {
    return static_cast<double>(PageWalk::simulatedNow() - recording->simulated.startNs) / 1e9;
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* recordingBytes() {
    return recording->file.bytes.data();
}

EMSCRIPTEN_KEEPALIVE double recordingSize() {
    return static_cast<double>(recording->file.bytes.size());
}

EMSCRIPTEN_KEEPALIVE double recordingHeldSeconds() {
    return static_cast<double>(recording->heldNs) / 1e9;
}

EMSCRIPTEN_KEEPALIVE int recordingCutShort() {
    return recording->cutShort;
}

EMSCRIPTEN_KEEPALIVE const char* recordingProblem() {
    return recording->problem.c_str();
}

// Lets the recording and its file go.
EMSCRIPTEN_KEEPALIVE void recordingEnd() {
    recording.reset();
}

} // extern "C"
