#pragma once

#include "record/encoding/frame_pool.h"
#include "record/encoding/pooled_animation.h"
#include "record/gif/gif_codes.h"
#include "record/gif/palette_index.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One frame of an animated GIF, encoded on its own: its delay, then the rectangle that changed,
// each pixel a scale x scale block of its palette entry. In a later frame the pixels that did not
// change may be left transparent, over the frame before, where that lets the compression run on;
// the way that makes the smallest frame is kept.
class GifFrame final : public FramePool::Job {
public:
    // The palette and its index outlive the frame; the screen's table holds the palette's first
    // 2^screenBits entries. The picture is width x height at scale 1; the animation shows at
    // most framesPerSecond frames a second.
    GifFrame(const std::vector<std::uint32_t>& palette, const PaletteIndex& index, int screenBits,
             int width, int height, int scale, FrameChange change,
             int framesPerSecond = mostFramesPerSecond);

    bool encode(std::vector<std::uint8_t>& bytes, std::string& why) override;

    // A frame lasts this many hundredths at the least.
    static constexpr int shortestDelayCs = 2;
    static constexpr int mostFramesPerSecond = 100 / shortestDelayCs;
    // A frame tries its ways at its scale where that costs at most these pixels a second at the
    // animation's frames a second (twenty whole pictures at 4x); a larger one ranks them at
    // scale 1.
    static constexpr std::size_t trialPixelsPerSecond = 20 * largestPicturePixels;

private:
    // How the pixels that did not change are written: the itselfOrTransparent ways write each as
    // itself or as the transparent entry, whichever its LZW string goes on with; mixedRuns hides
    // the runs of them that hold more than one entry.
    enum class Unchanged {
        asTheyAre,
        transparent,
        transparentAround,
        allTransparent,
        itselfOrTransparent,
        itselfOrTransparentLookingAhead,
        mixedRuns
    };

    // The box's palette entries as a way writes them, and the table they need.
    struct Entries {
        Unchanged way = Unchanged::asTheyAre;
        std::vector<std::uint8_t> entries;
        int transparent = -1;
        std::uint8_t largest = 0;
        // The bits of the frame's own table; 0 when the screen's serves.
        int tableBits = 0;
        // Whether each unchanged pixel is left to the compression, and whether it looks ahead.
        bool either() const { return way == Unchanged::itselfOrTransparent || lookingAhead(); }
        bool lookingAhead() const { return way == Unchanged::itselfOrTransparentLookingAhead; }
        // The codes' size: as narrow as the largest entry allows, 2 bits at the least.
        int codeSize() const;
        // What the frame costs beyond the codes: its own table's bytes.
        std::size_t tableBytes() const { return tableBits ? std::size_t{3} << tableBits : 0; }
    };

    // A way's entries and their codes at some scale.
    struct Trial {
        Entries box;
        std::vector<std::uint8_t> codes;
    };
    // The smallest of the ways' trials at the scale, and the first way's, whole, where asked.
    Trial smallestOf(int atScale, Trial* first = nullptr) const;
    // A frame ranked at scale 1 codes the runs of several entries hidden at its scale as well
    // where at scale 1 they were within this many thousandths of the best.
    static constexpr std::size_t runsMargin = 5;
    // The entries of the box written that way.
    Entries entriesFor(Unchanged unchanged) const;
    // Marks the unchanged pixels to be written transparent in the box's entries.
    template <Unchanged unchanged> void hide(std::vector<std::uint8_t>& entries) const;
    // The box's entries at the scale with the runs of unchanged pixels of several entries
    // transparent, found there.
    std::vector<std::uint8_t> mixedRunsAt(int scale) const;
    // The palette entry of each pixel of the box, found once for every way of writing it.
    const std::vector<std::uint8_t>& coloursOfBox() const;
    // The first entry that no changed pixel of the box shows, and which entries they show,
    // found once.
    int unchangingEntry() const;
    const std::array<bool, 256>& changedEntries() const;
    void findChangedEntries() const;
    // The packed LZW codes of the entries at the scale, the smallest of the ways a full table
    // goes on: cleared, the clear deferred, or deferred from near the end (only the first for a
    // hurried frame, or a frame whose table never fills); empty past limit bytes. codesWith
    // codes them with the table that way, and says whether it filled and, where asked, the codes
    // deferring the clear near the end.
    std::vector<std::uint8_t> codesOf(const Entries& box, int scale, std::size_t limit) const;
    std::vector<std::uint8_t> codesWith(const Entries& box, int scale, std::size_t limit,
                                        GifCodes::FullTable full, bool* filled = nullptr,
                                        std::vector<std::uint8_t>* nearTheEnd = nullptr) const;
    // The frame's bytes: its delay and transparency, its place, its table, its codes.
    bool write(const Entries& box, const std::vector<std::uint8_t>& codes,
               std::vector<std::uint8_t>& bytes, std::string& why) const;

    const std::vector<std::uint32_t>& palette;
    const PaletteIndex& index;
    int screenBits;
    int width;
    int height;
    int scale;
    std::size_t largestTrialAtScale;
    FrameChange change;
    mutable std::vector<std::uint8_t> colourEntries;
    mutable int firstUnchangingEntry = -1;
    mutable std::array<bool, 256> shownByChanged{};
};
