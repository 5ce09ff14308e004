#pragma once

#include "record/encoding/animation_output.h"
#include "record/encoding/pooled_animation.h"
#include "record/gif/gif_frame.h"
#include "record/gif/palette_index.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// An animated GIF of a picture: GIF89a, looping forever, an exact global palette, a first
// frame of the whole picture, then frames of only the changed rectangle, each pixel a scale x
// scale block; a frame gives way to the picture under it once its time is up where the next
// picture is nearer that (where each pass clears the one before). Delays are whole hundredths
// of a second with the remainder carried, so the playing time follows the recorded time to
// within 1/100 s; a change less than 2/100 s after the frame before waits until those 2/100 s
// are up, and a later change before then takes its place. The frames are encoded on every core
// and written as they come. Pixels are 0xFFRRGGBB words, rows of width words; times are
// nanoseconds on any clock.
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

private:
    bool header(std::vector<std::uint8_t>& bytes) const override;
    std::unique_ptr<FramePool::Job> jobFor(FrameChange change) const override;
    bool end() override;
    std::size_t endSize() const override { return 1; }
    bool restoresUnder() const override { return true; }

    std::vector<std::uint32_t> palette;
    PaletteIndex index;
    int screenBits;
    int framesPerSecond;
};
