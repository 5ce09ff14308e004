#include "design/frame_rate.h"
#include "design/speeds.h"
#include "record/encoding/pace.h"
#include "record/recorder/file_formats.h"
#include "record/recorder/simulated_recording.h"
#include "record/recorder/walk_recorder.h"
#include "support/gif_reader.h"
#include "support/memory_output.h"
#include "support/webp_reader.h"
#include "walk/random_source.h"
#include "walk/raster.h"
#include "walk/walk_state.h"
#include "walk/walk_turns.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

constexpr std::int64_t second = 1'000'000'000;

// A seeded walk at Slow on a clock that only the recording moves, as the page and a run without
// a display give theirs.
class TestWalk final : public SimulatedWalk {
public:
    TestWalk()
        : random(RandomSource::seeded(7))
        , turns(
              state, random, pixels, [this] { return clockNs; }, sixtyAFrameNs) {
        state.startUp(random);
        turns.schedule().setPassRate(slowSpeed);
        turns.schedule().start(slowSpeed);
    }

    std::int64_t nowNs() const override { return clockNs; }
    std::optional<Frame> runTurn(std::int64_t ns) override {
        clockNs += ns;
        if (const auto deadline = turns.runTurn()) return Frame{*deadline, pixels.takeDirty()};
        return std::nullopt;
    }
    Frame stop() override { return {clockNs, pixels.takeDirty()}; }
    const std::uint32_t* picture() const override { return pixels.words(); }

    std::vector<std::uint32_t> words() const {
        return {pixels.words(), pixels.words() + Raster::width * Raster::height};
    }

    std::int64_t clockNs = 0;
    WalkState state;
    RandomSource random;
    Raster pixels;
    WalkTurns turns;
};

// Records seconds of a new walk in the format, in slices of the length given: the file's bytes
// and the walk's picture at the end.
std::pair<std::vector<std::uint8_t>, std::vector<std::uint32_t>>
recorded(const FileFormatName& format, std::int64_t askedNs, std::int64_t sliceNs) {
    MemoryOutput output;
    TestWalk walk;
    WalkRecorder recorder(output, format, walkCanvas(walk.state, 1, 1, slowSpeed), Pace::simulated);
    EXPECT_TRUE(recorder.start(walk.picture(), walk.nowNs()));
    SimulatedRecording run(recorder, walk, askedNs);
    SimulatedRecording::State state = SimulatedRecording::State::going;
    std::int64_t done = 0;
    while (state == SimulatedRecording::State::going) {
        state = run.run(sliceNs);
        EXPECT_GT(run.doneNs(), done) << "a slice made nothing";
        done = run.doneNs();
    }
    EXPECT_EQ(state, SimulatedRecording::State::made) << recorder.problem();
    EXPECT_EQ(run.doneNs(), askedNs);
    EXPECT_FALSE(recorder.cutShort(askedNs));
    return {output.bytes, walk.words()};
}

} // namespace

// A recording made a second at a time, as the page makes one between its frames, is the
// recording made at once, as the command line makes it, byte for byte; it lasts the time asked
// for and ends on the walk as it stood at the end.
TEST(SimulatedRecording, MadeInSlicesItIsTheFileMadeAtOnce) {
    for (const FileFormatName& format : animationFormats) {
        const auto [whole, wholeEnd] = recorded(format, 3 * second + second / 2, 10 * second);
        const auto [sliced, slicedEnd] = recorded(format, 3 * second + second / 2, second);
        EXPECT_EQ(whole, sliced) << format.extension;
        EXPECT_EQ(wholeEnd, slicedEnd);
        if (format.format == FileFormat::gif) {
            GifReader gif(whole);
            ASSERT_NE(gif.gif(), nullptr);
            EXPECT_EQ(gif.totalDelay(), 350);
            EXPECT_EQ(gif.replayed(), wholeEnd);
        } else {
            WebpReader webp(whole);
            ASSERT_TRUE(webp.valid());
            EXPECT_EQ(webp.endOf(webp.frames() - 1), 3500);
            EXPECT_EQ(webp.pictureAfter(webp.frames() - 1), wholeEnd);
        }
    }
}
