#include "record/gif/gif_frame.h"

#include "record/encoding/out_of_memory.h"
#include "record/gif/gif_stream.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <gif_lib.h>
#include <utility>

namespace {

// Marks an unchanged pixel to be written transparent, before the transparent entry is known.
constexpr std::uint8_t hiddenMark = 255;

// What codes of this many bytes cost in a file: each block of 255 bytes or fewer has a length.
std::size_t blockedSize(std::size_t codeBytes) {
    return codeBytes + (codeBytes + 254) / 255;
}

} // namespace

GifFrame::GifFrame(const std::vector<std::uint32_t>& palette, const PaletteIndex& index,
                   int screenBits, int width, int height, int scale, FrameChange change,
                   int framesPerSecond)
    : palette(palette)
    , index(index)
    , screenBits(screenBits)
    , width(width)
    , height(height)
    , scale(scale)
    , largestTrialAtScale(trialPixelsPerSecond / static_cast<std::size_t>(framesPerSecond))
    , change(std::move(change)) {}

// Every way of writing the unchanged pixels is tried where a frame has some, and the smallest
// frame is kept: which compresses best depends on the frame. A trial stops as soon as it is
// larger than the best so far. A frame too large to try them all at its scale has its ways
// ranked at scale 1, where they cost a fraction as much, and only the best is coded at scale. A
// hurried frame takes the way that is fastest without trying the others.
bool GifFrame::encode(std::vector<std::uint8_t>& bytes, std::string& why) {
    // With 256 colours no entry is spare to mark the hidden pixels.
    if (change.first() || palette.size() > hiddenMark || change.hurried) {
        const auto way = change.first() || palette.size() > hiddenMark ? Unchanged::asTheyAre
                                                                       : Unchanged::allTransparent;
        const Entries box = entriesFor(way);
        return write(box, codesOf(box, scale, SIZE_MAX), bytes, why);
    }
    const std::size_t scaledPixels =
        coloursOfBox().size() * static_cast<std::size_t>(scale) * static_cast<std::size_t>(scale);
    if (scaledPixels <= largestTrialAtScale) {
        const Trial best = smallestOf(scale);
        return write(best.box, best.codes, bytes, why);
    }
    Trial runs;
    Trial best = smallestOf(1, &runs);
    const std::size_t rankedSize = best.codes.size();
    best.codes = codesOf(best.box, scale, SIZE_MAX);
    // Hiding the runs of several entries gains more at a larger scale than at scale 1 than
    // writing more of the unchanged pixels as they are.
    if (best.box.way != runs.box.way && !best.box.either() &&
        runs.codes.size() * 1000 <= rankedSize * (1000 + runsMargin)) {
        std::vector<std::uint8_t> codes = codesOf(runs.box, scale, best.codes.size() - 1);
        if (!codes.empty()) best = {std::move(runs.box), std::move(codes)};
    }
    return write(best.box, best.codes, bytes, why);
}

GifFrame::Trial GifFrame::smallestOf(int atScale, Trial* first) const {
    Trial best;
    std::size_t smallest = SIZE_MAX;
    for (const Unchanged unchanged :
         {Unchanged::mixedRuns, Unchanged::asTheyAre, Unchanged::itselfOrTransparentLookingAhead,
          Unchanged::itselfOrTransparent, Unchanged::transparent, Unchanged::transparentAround}) {
        Entries box = entriesFor(unchanged);
        if (smallest != SIZE_MAX && box.tableBytes() >= smallest) continue;
        const std::size_t limit = smallest == SIZE_MAX ? SIZE_MAX : smallest - box.tableBytes();
        std::vector<std::uint8_t> codes = codesOf(box, atScale, limit);
        if (codes.empty()) continue;
        const std::size_t size = blockedSize(codes.size()) + box.tableBytes();
        if (first && smallest == SIZE_MAX) *first = {box, codes};
        if (size >= smallest) continue;
        smallest = size;
        best = {std::move(box), std::move(codes)};
    }
    return best;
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

// The transparent entry is the first that no changed pixel of the frame shows, which may be the
// one just past the table where they show every colour in it. An unchanged pixel of an entry
// that no changed pixel shows looks the same transparent, and is written so: the fewer entries a
// frame writes, the more its strings repeat. The codes are as wide as the largest entry the
// frame writes needs, the narrower the smaller; a frame whose colours the screen's table lacks
// brings a table of its own, as small as they allow.
GifFrame::Entries GifFrame::entriesFor(Unchanged unchanged) const {
    Entries box;
    box.entries.resize(coloursOfBox().size());
    switch (unchanged) {
    case Unchanged::asTheyAre:
        box.entries = coloursOfBox();
        break;
    case Unchanged::transparent:
        hide<Unchanged::transparent>(box.entries);
        break;
    case Unchanged::transparentAround:
        hide<Unchanged::transparentAround>(box.entries);
        break;
    case Unchanged::mixedRuns:
        box.entries = mixedRunsAt(1);
        break;
    case Unchanged::allTransparent:
    case Unchanged::itselfOrTransparent:
    case Unchanged::itselfOrTransparentLookingAhead:
        hide<Unchanged::allTransparent>(box.entries);
        break;
    }
    box.way = unchanged;
    if (unchanged != Unchanged::asTheyAre) {
        box.transparent = unchangingEntry();
        const std::array<bool, 256>& changed = changedEntries();
        for (std::uint8_t& entry : box.entries)
            if (entry == hiddenMark || !changed[entry])
                entry = static_cast<std::uint8_t>(box.transparent);
    }
    std::array<bool, 256> shown{};
    for (const std::uint8_t entry : box.entries)
        shown[entry] = true;
    if (box.either())
        for (const std::uint8_t entry : coloursOfBox())
            if (changedEntries()[entry]) shown[entry] = true;
    // Runs found at a larger scale may hide pixels that those at scale 1 leave.
    if (unchanged == Unchanged::mixedRuns) shown[static_cast<std::size_t>(box.transparent)] = true;
    std::size_t largestColour = 0;
    for (std::size_t entry = 0; entry < shown.size(); ++entry) {
        if (!shown[entry]) continue;
        box.largest = static_cast<std::uint8_t>(entry);
        if (static_cast<int>(entry) != box.transparent) largestColour = entry;
    }
    if (GifStream::bitsFor(largestColour + 1) > screenBits)
        box.tableBits = GifStream::bitsFor(std::size_t{box.largest} + 1);
    return box;
}

int GifFrame::Entries::codeSize() const {
    return std::max(2, GifStream::bitsFor(std::size_t{largest} + 1));
}

std::vector<std::uint8_t> GifFrame::codesOf(const Entries& box, int scale,
                                            std::size_t limit) const {
    bool filled = false;
    std::vector<std::uint8_t> nearTheEnd;
    std::vector<std::uint8_t> best = codesWith(box, scale, limit, GifCodes::FullTable::cleared,
                                               &filled, change.hurried ? nullptr : &nearTheEnd);
    if (change.hurried || !filled) return best;
    if (!nearTheEnd.empty() && (best.empty() || nearTheEnd.size() < best.size()))
        best = std::move(nearTheEnd);
    std::vector<std::uint8_t> kept = codesWith(box, scale, best.empty() ? limit : best.size() - 1,
                                               GifCodes::FullTable::deferredClear);
    return kept.empty() ? best : kept;
}

std::vector<std::uint8_t> GifFrame::codesWith(const Entries& box, int scale, std::size_t limit,
                                              GifCodes::FullTable full, bool* filled,
                                              std::vector<std::uint8_t>* nearTheEnd) const {
    const auto boxWidth = static_cast<std::size_t>(change.box.right - change.box.left);
    GifCodes codes(box.codeSize(), full, limit,
                   nearTheEnd ? box.entries.size() * static_cast<std::size_t>(scale) *
                                    static_cast<std::size_t>(scale)
                              : 0);
    const std::vector<std::uint8_t>& colours = coloursOfBox();
    static constexpr std::array<bool, 256> noneChanged{};
    const std::array<bool, 256>& changed = box.either() ? changedEntries() : noneChanged;
    std::vector<std::uint8_t> line(boxWidth * static_cast<std::size_t>(scale));
    std::vector<std::uint8_t> others(box.either() ? line.size() : 0);
    const bool runsAtScale = box.way == Unchanged::mixedRuns && scale > 1;
    if (runsAtScale) {
        const std::vector<std::uint8_t> pixels = mixedRunsAt(scale);
        codes.add(pixels.data(), pixels.size());
    }
    bool going = !runsAtScale;
    for (std::size_t start = 0; going && start < box.entries.size(); start += boxWidth) {
        const std::uint8_t* row = box.entries.data() + start;
        const std::uint8_t* own = colours.data() + start;
        const auto otherOf = [&](std::size_t x) { return changed[own[x]] ? own[x] : row[x]; };
        if (scale == 1) {
            if (!box.either()) {
                going = codes.add(row, boxWidth);
                continue;
            }
            for (std::size_t x = 0; x < boxWidth; ++x)
                others[x] = otherOf(x);
            going = codes.addEither(row, others.data(), boxWidth, box.lookingAhead());
            continue;
        }
        for (std::size_t x = 0; x < boxWidth; ++x) {
            std::fill_n(line.begin() + static_cast<std::ptrdiff_t>(x) * scale, scale, row[x]);
            if (box.either())
                std::fill_n(others.begin() + static_cast<std::ptrdiff_t>(x) * scale, scale,
                            otherOf(x));
        }
        for (int copy = 0; going && copy < scale; ++copy)
            going = box.either() ? codes.addEither(line.data(), others.data(), line.size(),
                                                   box.lookingAhead())
                                 : codes.add(line.data(), line.size());
    }
    std::vector<std::uint8_t> packed = codes.finish();
    if (filled) *filled = codes.filled();
    if (nearTheEnd) *nearTheEnd = codes.deferredClearNearTheEnd();
    return packed;
}

// A run of unchanged pixels of one entry codes as well as it is as transparent, and may go on
// with changed pixels of its entry; a run of several entries codes better as one transparent
// run. The runs are those of the pixels as they are coded: from one row to the next, and at a
// larger scale each row scale times, so that a row's last run goes on into the first of the
// same row but after its last copy.
std::vector<std::uint8_t> GifFrame::mixedRunsAt(int scale) const {
    const auto boxWidth = static_cast<std::size_t>(change.box.right - change.box.left);
    const auto times = static_cast<std::size_t>(scale);
    const std::vector<std::uint8_t>& colours = coloursOfBox();
    const std::array<bool, 256>& changed = changedEntries();
    const auto hidden = static_cast<std::uint8_t>(unchangingEntry());
    std::vector<std::uint8_t> pixels;
    pixels.reserve(colours.size() * times * times);
    std::size_t runStart = 0;
    bool inRun = false;
    bool mixed = false;
    const auto endRun = [&] {
        if (inRun && mixed)
            std::fill(pixels.begin() + static_cast<std::ptrdiff_t>(runStart), pixels.end(), hidden);
        inRun = false;
    };
    for (std::size_t start = 0; start < colours.size(); start += boxWidth)
        for (std::size_t copy = 0; copy < times; ++copy)
            for (std::size_t at = start; at < start + boxWidth; ++at) {
                const bool unchanged = change.now[at] == change.before[at];
                const std::uint8_t entry =
                    unchanged && !changed[colours[at]] ? hidden : colours[at];
                if (!unchanged) {
                    endRun();
                } else if (!inRun) {
                    inRun = true;
                    mixed = false;
                    runStart = pixels.size();
                } else {
                    mixed = mixed || entry != pixels[runStart];
                }
                pixels.insert(pixels.end(), times, entry);
            }
    endRun();
    return pixels;
}

bool GifFrame::write(const Entries& box, const std::vector<std::uint8_t>& codes,
                     std::vector<std::uint8_t>& bytes, std::string& why) const {
    GifStream stream(width * scale, height * scale, palette, screenBits);
    GifFileType* gif = stream.gif();
    if (!gif) {
        why = stream.problem();
        return false;
    }
    stream.setCodeSize(box.codeSize());
    ColorMapObject* table = box.tableBits ? GifStream::tableOf(palette, box.tableBits) : nullptr;
    if (box.tableBits && !table) {
        why = outOfMemoryReason();
        return false;
    }
    const int delay = static_cast<int>(
        std::clamp<std::int64_t>(change.until - change.since, shortestDelayCs, 65535));
    GraphicsControlBlock control{change.restoreToPrevious ? DISPOSE_PREVIOUS : DISPOSE_DO_NOT,
                                 false, delay,
                                 box.transparent >= 0 ? box.transparent : NO_TRANSPARENT_COLOR};
    std::array<GifByteType, 4> extension{};
    EGifGCBToExtension(&control, extension.data());
    const DirtyBox& at = change.box;
    const bool written =
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension.data()) == GIF_OK &&
        EGifPutImageDesc(gif, at.left * scale, at.top * scale, (at.right - at.left) * scale,
                         (at.bottom - at.top) * scale, false, table) == GIF_OK &&
        stream.putCodes(codes);
    GifFreeMapObject(table);
    if (!written) {
        why = GifStream::reasonOf(gif->Error);
        return false;
    }
    if (stream.take(stream.screenEnd(), bytes)) return true;
    why = stream.problem();
    return false;
}

int GifFrame::unchangingEntry() const {
    findChangedEntries();
    return firstUnchangingEntry;
}

const std::array<bool, 256>& GifFrame::changedEntries() const {
    findChangedEntries();
    return shownByChanged;
}

void GifFrame::findChangedEntries() const {
    if (firstUnchangingEntry >= 0) return;
    const std::vector<std::uint8_t>& colours = coloursOfBox();
    for (std::size_t at = 0; at < colours.size(); ++at)
        if (change.now[at] != change.before[at]) shownByChanged[colours[at]] = true;
    firstUnchangingEntry = static_cast<int>(
        std::find(shownByChanged.begin(), shownByChanged.end(), false) - shownByChanged.begin());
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
