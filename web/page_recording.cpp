#include "design/frame_rate.h"
#include "design/options.h"
#include "design/speeds.h"
#include "record/encoding/animation_output.h"
#include "record/encoding/pace.h"
#include "record/recorder/file_formats.h"
#include "record/recorder/simulated_recording.h"
#include "record/recorder/walk_recorder.h"
#include "web/page_walk.h"

#include <algorithm>
#include <emscripten/emscripten.h>
#include <memory>
#include <optional>
#include <string>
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

// The page's walk on the simulated clock, for a recording made there.
class SimulatedPageWalk final : public SimulatedWalk {
public:
    explicit SimulatedPageWalk(PageWalk& walk)
        : walk(walk) {}

    std::int64_t nowNs() const override { return PageWalk::simulatedNow(); }
    std::optional<Frame> runTurn(std::int64_t ns) override {
        PageWalk::advance(ns);
        if (const auto deadline = walk.turns.runTurn())
            return Frame{*deadline, walk.pixels.takeDirty()};
        return std::nullopt;
    }
    Frame stop() override { return {nowNs(), walk.pixels.takeDirty()}; }
    const std::uint32_t* picture() const override { return walk.pixels.words(); }

private:
    PageWalk& walk;
};

// A recording of the page: its file, its recorder, and the picture it is given, which the page
// writes the changed rows into before each frame; or, made on the simulated clock, the walk it
// runs.
struct Recording {
    Recording(const FileFormatName& format, const AnimationCanvas& canvas, Pace pace)
        : recorder(file, format, canvas, pace) {}

    MemoryFile file;
    WalkRecorder recorder;
    std::vector<std::uint32_t> picture =
        std::vector<std::uint32_t>(static_cast<std::size_t>(Raster::width) * Raster::height);
    std::optional<SimulatedPageWalk> walk;
    std::optional<SimulatedRecording> simulated;
    std::int64_t askedNs = 0;
    std::string said;
};

std::unique_ptr<Recording> recording;

bool begin(int format, int zoom, int background, const WalkState& walk, int passesPerSecond,
           Pace pace) {
    if (format < 0 || format >= static_cast<int>(animationFormats.size())) return false;
    const AnimationCanvas canvas = walkCanvas(walk, background, zoom, passesPerSecond);
    recording = std::make_unique<Recording>(animationFormats[static_cast<std::size_t>(format)],
                                            canvas, pace);
    return true;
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
    return recording->recorder.start(recording->picture.data(), static_cast<std::int64_t>(timeNs));
}

// The recording's picture, 320 x 200 words, for the page to write each frame's changes into.
EMSCRIPTEN_KEEPALIVE std::uint32_t* recordingPicture() {
    return recording->picture.data();
}

// The picture as shown from the time given, changed only within the box: 1 while the recording
// goes on, 2 once a limit has ended it with its file whole, 0 when it could not be written.
EMSCRIPTEN_KEEPALIVE int recordingShow(int left, int top, int right, int bottom, double timeNs) {
    WalkRecorder& recorder = recording->recorder;
    if (!recorder.show(recording->picture.data(), {left, top, right, bottom},
                       static_cast<std::int64_t>(timeNs)))
        return 0;
    return recorder.running() ? 1 : 2;
}

// Ends the recording at the time given with the picture as it stands; the file is then whole.
EMSCRIPTEN_KEEPALIVE int recordingFinish(double timeNs) {
    return recording->recorder.finish(recording->picture.data(), static_cast<std::int64_t>(timeNs));
}

// Begins recording seconds of the page's walk on the simulated clock, as a run without a display
// does, so that the file is the program's, byte for byte; recordingOfSecondsRun makes it a slice
// at a time. False when it could not be begun.
EMSCRIPTEN_KEEPALIVE int recordingOfSeconds(int format, int zoom, int background, double seconds) {
    PageWalk& walk = pageWalk();
    if (!begin(format, zoom, background, walk.state, walk.turns.schedule().passRate(),
               Pace::simulated))
        return 0;
    if (!recording->recorder.start(walk.pixels.words(), PageWalk::simulatedNow())) return 0;
    FrameSchedule& schedule = walk.turns.schedule();
    schedule.setFrameInterval(sixtyAFrameNs);
    schedule.start(schedule.passRate());
    recording->askedNs = static_cast<std::int64_t>(seconds * 1e9);
    recording->walk.emplace(walk);
    recording->simulated.emplace(recording->recorder, *recording->walk, recording->askedNs);
    return 1;
}

// Makes up to this many more seconds of the recording begun: 1 while there is more to make, 2
// once the file is whole, 0 when it could not be written.
EMSCRIPTEN_KEEPALIVE int recordingOfSecondsRun(double seconds) {
    switch (recording->simulated->run(static_cast<std::int64_t>(seconds * 1e9))) {
    case SimulatedRecording::State::going:
        return 1;
    case SimulatedRecording::State::made:
        return 2;
    case SimulatedRecording::State::failed:
        break;
    }
    return 0;
}

// The simulated seconds recorded so far.
EMSCRIPTEN_KEEPALIVE double recordingOfSecondsDone() {
    return static_cast<double>(recording->simulated->doneNs()) / 1e9;
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* recordingBytes() {
    return recording->file.bytes.data();
}

EMSCRIPTEN_KEEPALIVE double recordingSize() {
    return static_cast<double>(recording->file.bytes.size());
}

EMSCRIPTEN_KEEPALIVE double recordingHeldSeconds() {
    return static_cast<double>(recording->recorder.recordedNs(0)) / 1e9;
}

// What the user is told of the file made under the name, when more than its name and size: that
// a limit ended it, or that pictures were merged. Empty otherwise.
EMSCRIPTEN_KEEPALIVE const char* recordingSaid(const char* name) {
    const WalkRecorder& recorder = recording->recorder;
    std::string& said = recording->said;
    if (recording->simulated && recorder.cutShort(recording->askedNs))
        said = std::string(name) + ": " +
               recorder.cutShortSaid(static_cast<double>(recording->askedNs) / 1e9);
    else if (!recording->simulated && recorder.limitReached() != WalkRecorder::Limit::none)
        said = recorder.limitSaid(name);
    else if (recorder.framesMerged() > 0)
        said = recorder.mergedSaid(name);
    else
        said.clear();
    return said.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* recordingProblem() {
    return recording ? recording->recorder.problem().c_str() : "the format is not known";
}

// Lets the recording and its file go.
EMSCRIPTEN_KEEPALIVE void recordingEnd() {
    recording.reset();
}

} // extern "C"
