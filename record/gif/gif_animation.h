#pragma once

#include "record/encoding/animation_output.h"
#include "record/encoding/pooled_animation.h"
#include "record/gif/gif_frame.h"
#include "record/gif/palette_index.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// An animated GIF89a of a picture, looping forever: an exact global colour table, a first frame
// of the whole picture, then frames of the changed rectangle alone, each pixel a scale x scale
// block, with delays in whole hundredths carried so that the playing time follows the recorded
// time (docs/design.md says how the frames are chosen and coded). Pixels are 0xFFRRGGBB words;
// times are nanoseconds on any clock.
class GifAnimation final : public PooledAnimation {
public:
    // The palette holds every colour the picture can show, 256 at most, the likeliest first:
    // the screen's table holds the first screenColours entries (rounded up to a power of two;
    // all of them by default), and a frame that needs another brings a table of its own.
    // Pictures are width x height words, changing at most framesPerSecond times a second. In
    // real time a picture merges into the next while the encoder is behind, as in every format.
    GifAnimation(AnimationOutput& output, std::vector<std::uint32_t> palette, int width = 320,
                 int height = 200, int scale = 1, std::size_t screenColours = SIZE_MAX,
                 int framesPerSecond = GifFrame::mostFramesPerSecond, Pace pace = Pace::simulated);
    ~GifAnimation() override;

    // A run in simulated time of no more frames than this takes a screen table of just the
    // colours they show.
    static constexpr std::size_t framesFittingTheTable = 128;
    // Such a run's frames are encoded with each order of the table tried where they hold no more
    // pixels at the scale than this, four whole pictures at 4x.
    static constexpr std::uint64_t pixelsTryingTheOrders = 4 * largestPicturePixels;

private:
    bool header(std::vector<std::uint8_t>& bytes) const override;
    std::unique_ptr<FramePool::Job> jobFor(FrameChange change) const override;
    bool end() override;
    std::size_t endSize() const override { return 1; }
    bool restoresUnder() const override { return true; }
    std::size_t framesBeforeHeader() const override { return framesFittingTheTable; }
    // The screen's table holds just the colours the frames show: those of the most frames first,
    // or in the palette's order where the frames, tried both ways, are smaller so.
    void fitHeader(const std::vector<FrameChange>& frames) override;
    // The bytes of the frames encoded with the palette.
    std::uint64_t bytesOfFrames(const std::vector<FrameChange>& frames,
                                const std::vector<std::uint32_t>& arranged) const;

    std::vector<std::uint32_t> palette;
    PaletteIndex index;
    int screenBits;
    int framesPerSecond;
};
