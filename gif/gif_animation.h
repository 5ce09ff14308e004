#pragma once

#include "animation_encoder.h"
#include "changed_box.h"
#include "frame_timing.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct GifFileType;

// An animated GIF of a picture, written through giflib frame by frame as the picture
// changes: GIF89a, looping forever, one exact global palette, a first frame of the whole
// picture, then frames of only the changed rectangle. Delays are whole hundredths of a second
// with the remainder carried, so the playing time follows the recorded time to within 1/100 s;
// a change less than 2/100 s after the frame before waits until those 2/100 s are up, and a
// later change before then takes its place. Pixels are 0xFFRRGGBB words, rows of width words;
// times are nanoseconds on any clock.
class GifAnimation final : public AnimationEncoder {
public:
    // The palette holds every colour the picture can show, 256 at most; pictures are width x
    // height words.
    GifAnimation(Write write, std::vector<std::uint32_t> palette, int width = 320,
                 int height = 200);
    ~GifAnimation() override;
    GifAnimation(const GifAnimation&) = delete;
    GifAnimation& operator=(const GifAnimation&) = delete;

    bool start(const std::uint32_t* pixels, std::int64_t timeNs) override;
    bool show(const std::uint32_t* pixels, std::int64_t timeNs) override;
    bool finish(const std::uint32_t* pixels, std::int64_t timeNs) override;

    std::size_t pixelCount() const override { return onScreen.size(); }
    std::uint64_t bytesWritten() const override { return written; }
    const std::string& error() const override { return problem; }

private:
    // Index of each pixel's colour in the palette.
    std::uint8_t indexOf(std::uint32_t word) const;
    // The box around the pixels of the frame that differ from those written last; a pixel when
    // none does, as an unchanged frame still takes its time.
    DirtyBox boxToWrite(const std::vector<std::uint32_t>& frame) const;
    // Writes the frame, shown for the hundredths given (two at least).
    bool writeFrame(const std::vector<std::uint32_t>& frame, std::int64_t delayCs);
    bool fail(const std::string& what);
    static int output(GifFileType* gif, const std::uint8_t* bytes, int count);

    Write write;
    std::vector<std::uint32_t> palette;
    int width;
    int height;
    GifFileType* gif = nullptr;
    // The picture as the frames written so far show it.
    std::vector<std::uint32_t> onScreen;
    FrameTiming timing;
    std::uint64_t written = 0;
    std::string problem;
};
