#include "record/gif/gif_frame.h"

#include "record/gif/gif_stream.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <gif_lib.h>
#include <utility>

namespace {

// Marks an unchanged pixel to be written transparent, before the transparent entry is known.
constexpr std::uint8_t hiddenMark = 255;

} // namespace

GifFrame::GifFrame(const std::vector<std::uint32_t>& palette, const PaletteIndex& index, int width,
                   int height, int scale, FrameChange change)
    : palette(palette)
    , index(index)
    , width(width)
    , height(height)
    , scale(scale)
    , change(std::move(change)) {}

// Every way of writing the unchanged pixels is tried where a frame has some, and the smallest
// frame is kept: which compresses best depends on the frame. A trial stops as soon as it is
// larger than the best so far. At a larger scale the ways are ranked at scale 1, where they cost
// a fraction as much, and only the best is written at scale. A hurried frame takes the way that
// most often wins without trying the others.
bool GifFrame::encode(std::vector<std::uint8_t>& bytes, std::string& why) {
    // With 256 colours no entry is spare to mark the hidden pixels, nor to show them.
    if (change.first() || palette.size() > hiddenMark)
        return encodeWith(Unchanged::asTheyAre, scale, SIZE_MAX, bytes, why) == Result::written;
    if (change.hurried)
        return encodeWith(Unchanged::allTransparent, scale, SIZE_MAX, bytes, why) ==
               Result::written;
    const int trialScale = 1;
    Unchanged best = Unchanged::allTransparent;
    std::vector<std::uint8_t> trial;
    std::size_t smallest = SIZE_MAX;
    for (const Unchanged unchanged : {Unchanged::allTransparent, Unchanged::transparent,
                                      Unchanged::transparentAround, Unchanged::asTheyAre}) {
        const Result result = encodeWith(unchanged, trialScale, smallest, trial, why);
        if (result == Result::failed) return false;
        if (result == Result::tooLarge) continue;
        smallest = trial.size();
        best = unchanged;
        if (scale == trialScale) bytes.swap(trial);
    }
    return scale == trialScale || encodeWith(best, scale, SIZE_MAX, bytes, why) == Result::written;
}

// An unchanged pixel may be written as it is where that goes on a run, which costs the
// compression less than breaking it: after a pixel of its own entry, or (transparentAround)
// before a changed pixel of its entry.
template <GifFrame::Unchanged unchanged>
void GifFrame::hide(std::vector<std::uint8_t>& entries) const {
    const std::vector<std::uint8_t>& colours = coloursOfBox();
    const auto boxWidth = static_cast<std::size_t>(change.box.right - change.box.left);
    const std::uint32_t* now = change.now.data();
    const std::uint32_t* before = change.before.data();
    for (std::size_t start = 0; start < colours.size(); start += boxWidth) {
        std::uint8_t previous = hiddenMark;
        for (std::size_t at = start; at < start + boxWidth; ++at) {
            std::uint8_t entry = colours[at];
            if (now[at] == before[at]) {
                bool hidden = true;
                if constexpr (unchanged == Unchanged::transparent) hidden = entry != previous;
                if constexpr (unchanged == Unchanged::transparentAround)
                    hidden = entry != previous &&
                             !(at + 1 < start + boxWidth && now[at + 1] != before[at + 1] &&
                               colours[at + 1] == entry);
                if (hidden) entry = hiddenMark;
            }
            entries[at] = previous = entry;
        }
    }
}

// The transparent entry is the first of the palette's table that no pixel of the frame shows;
// where the frame shows every one, its pixels are written as they are. The codes are as wide as
// the largest entry the frame uses needs: the narrower the codes, the smaller the frame.
GifFrame::Result GifFrame::encodeWith(Unchanged unchanged, int scale, std::size_t limit,
                                      std::vector<std::uint8_t>& bytes, std::string& why) const {
    const DirtyBox& box = change.box;
    const auto boxWidth = static_cast<std::size_t>(box.right - box.left);
    const auto boxHeight = static_cast<std::size_t>(box.bottom - box.top);
    std::vector<std::uint8_t> entries(coloursOfBox().size());
    switch (unchanged) {
    case Unchanged::asTheyAre:
        entries = coloursOfBox();
        break;
    case Unchanged::transparent:
        hide<Unchanged::transparent>(entries);
        break;
    case Unchanged::transparentAround:
        hide<Unchanged::transparentAround>(entries);
        break;
    case Unchanged::allTransparent:
        hide<Unchanged::allTransparent>(entries);
        break;
    }
    std::array<bool, 256> shown{};
    for (const std::uint8_t entry : entries)
        shown[entry] = true;
    const bool anyHidden = shown[hiddenMark];
    shown[hiddenMark] = false;
    const auto tableSize = std::size_t{1} << GifStream::bitsFor(palette.size() + 1);
    const auto transparentIndex = static_cast<std::uint8_t>(
        std::find(shown.begin(), shown.begin() + tableSize, false) - shown.begin());
    const bool sparse = anyHidden && transparentIndex < tableSize;
    if (!sparse && anyHidden) {
        entries = coloursOfBox();
        for (const std::uint8_t entry : entries)
            shown[entry] = true;
    }
    std::uint8_t largest = sparse ? transparentIndex : 0;
    for (std::size_t entry = 0; entry < palette.size(); ++entry)
        if (shown[entry]) largest = std::max(largest, static_cast<std::uint8_t>(entry));
    if (sparse) std::replace(entries.begin(), entries.end(), hiddenMark, transparentIndex);

    GifStream stream(width * scale, height * scale, palette, limit);
    GifFileType* gif = stream.gif();
    if (!gif) {
        why = stream.problem();
        return Result::failed;
    }
    stream.setCodeSizeFor(largest);
    const int delay = static_cast<int>(
        std::clamp<std::int64_t>(change.until - change.since, shortestDelayCs, 65535));
    GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay,
                                 sparse ? transparentIndex : NO_TRANSPARENT_COLOR};
    std::array<GifByteType, 4> extension{};
    EGifGCBToExtension(&control, extension.data());
    const int lineWidth = static_cast<int>(boxWidth) * scale;
    bool written = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension.data()) == GIF_OK &&
                   EGifPutImageDesc(gif, box.left * scale, box.top * scale, lineWidth,
                                    static_cast<int>(boxHeight) * scale, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(static_cast<std::size_t>(lineWidth));
    for (std::size_t y = 0; written && y < boxHeight; ++y) {
        const std::uint8_t* row = entries.data() + y * boxWidth;
        for (std::size_t x = 0; x < boxWidth; ++x)
            std::fill_n(line.begin() + static_cast<std::ptrdiff_t>(x) * scale, scale, row[x]);
        for (int copy = 0; written && copy < scale; ++copy)
            written = EGifPutLine(gif, line.data(), lineWidth) == GIF_OK;
    }
    if (stream.overLimit()) return Result::tooLarge;
    if (!written) {
        why = GifErrorString(gif->Error);
        return Result::failed;
    }
    if (stream.take(stream.screenEnd(), bytes)) return Result::written;
    if (stream.overLimit()) return Result::tooLarge;
    why = stream.problem();
    return Result::failed;
}

const std::vector<std::uint8_t>& GifFrame::coloursOfBox() const {
    if (!colourEntries.empty()) return colourEntries;
    colourEntries.resize(change.now.size());
    std::uint32_t lastWord = ~change.now.front();
    std::uint8_t lastIndex = 0;
    for (std::size_t at = 0; at < change.now.size(); ++at) {
        if (change.now[at] != lastWord) {
            lastWord = change.now[at];
            lastIndex = index(lastWord);
        }
        colourEntries[at] = lastIndex;
    }
    return colourEntries;
}
