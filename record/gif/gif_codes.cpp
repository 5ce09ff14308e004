/*
 * Turns palette indices into the packed LZW codes of a GIF image. Pixels given in spans extend the
 * current string through the table of next codes; where no entry continues it, its code is written
 * and a longer string is learned. A table that fills near the end of the pixels splits the coder:
 * this one clears its table, while a copy keeps the full one and codes the same pixels from there.
 * Both results are complete only after finish.
 */
#include "record/gif/gif_codes.h"

#include <algorithm>
#include <utility>

// The table has a row for each code and a column for each pixel value, so pixels must be below 1
// << codeSize. With codeSize 2, clear is 4, end is 5 and the first learned code is 6. A pixels of
// 0 means no copy is ever split off.
GifCodes::GifCodes(int codeSize, FullTable full, std::size_t limit, std::size_t pixels)
    : codeSize(codeSize)
    , full(full)
    , clearCode(1 << codeSize)
    , endCode(clearCode + 1)
    , limit(limit)
    , pixels(pixels)
    , next(static_cast<std::size_t>(endCode + 1) << codeSize, noCode) {
    restart();
}

bool GifCodes::add(const std::uint8_t* pixels, std::size_t count) {
    return codeBoth<false, false>(pixels, nullptr, count);
}

bool GifCodes::addEither(const std::uint8_t* pixels, const std::uint8_t* others, std::size_t count,
                         bool lookingAhead) {
    return lookingAhead ? codeBoth<true, true>(pixels, others, count)
                        : codeBoth<true, false>(pixels, others, count);
}

template <bool either, bool lookingAhead>
bool GifCodes::codeBoth(const std::uint8_t* pixels, const std::uint8_t* others, std::size_t count) {
    const bool wasDeferring = !deferring.empty();
    const std::size_t before = added;
    const bool going = code<either, lookingAhead>(pixels, others, count);
    if (deferring.empty()) return going;
    // A copy made during this span has already taken the pixel it parted at. With 100 pixels added
    // before and the split at the span's fifth, partedAt is 105 and the copy goes on from offset
    // 5.
    const std::size_t from = wasDeferring ? 0 : partedAt - before;
    const bool deferringGoing = deferring.front().code<either, lookingAhead>(
        pixels + from, either ? others + from : nullptr, count - from);
    // Coding is worth going on with while either of the two is within the limit.
    return going || deferringGoing;
}

// Greedy LZW, as every GIF encoder codes; a pixel that may be either of two takes the one its
// string goes on with, looking a pixel ahead where asked.
template <bool either, bool lookingAhead>
bool GifCodes::code(const std::uint8_t* pixels, const std::uint8_t* others, std::size_t count) {
    for (std::size_t i = 0; i < count && !over; ++i) {
        const std::uint8_t pixel = pixels[i];
        ++added;
        ++stringLength;
        // Only the very first pixel finds no string to extend.
        if (current < 0) {
            current = pixel;
            continue;
        }
        const std::size_t row = static_cast<std::size_t>(current) << codeSize;
        const std::uint16_t mine = next[row | pixel];
        if constexpr (!either) {
            if (mine != noCode) {
                current = mine;
                continue;
            }
            endString(pixel);
            continue;
        } else {
            const std::uint8_t other = others[i];
            const std::uint16_t theirs = next[row | other];
            const bool last = i + 1 == count;
            if (mine != noCode || theirs != noCode) {
                // The pixel's own string wins unless looking ahead shows that only the other's
                // goes on. The last pixel of a span has no next one to look at.
                const bool mineGoesOn =
                    mine != noCode && (!lookingAhead || last || theirs == noCode ||
                                       goesOn(mine, pixels[i + 1], others[i + 1]) ||
                                       !goesOn(theirs, pixels[i + 1], others[i + 1]));
                current = mineGoesOn ? mine : theirs;
                continue;
            }
            // No string goes on, so the choice is which pixel starts the next one; a pixel's value
            // is also the code of its one-pixel string.
            const bool otherStarts = lookingAhead && !last && other != pixel &&
                                     !goesOn(pixel, pixels[i + 1], others[i + 1]) &&
                                     goesOn(other, pixels[i + 1], others[i + 1]);
            endString(otherStarts ? other : pixel);
        }
    }
    return !over;
}

bool GifCodes::goesOn(int code, std::uint8_t pixel, std::uint8_t other) const {
    const std::size_t row = static_cast<std::size_t>(code) << codeSize;
    return next[row | pixel] != noCode || next[row | other] != noCode;
}

// A table that is full learns nothing more: it is emptied or kept as it is.
void GifCodes::endString(std::uint8_t after) {
    put(current);
    // The string just written is all but the pixel after it.
    const std::uint64_t length = (stringLength - 1) * lengthUnit;
    // A running average, moved by a fraction of the difference. The lengths are unsigned, so the
    // smaller is taken from the larger to keep from wrapping.
    recentLength = length > recentLength ? recentLength + ((length - recentLength) >> lengthShift)
                                         : recentLength - ((recentLength - length) >> lengthShift);
    stringLength = 1;
    const std::size_t width = std::size_t{1} << codeSize;
    if (nextCode < tableEnd) {
        next[static_cast<std::size_t>(current) << codeSize | after] =
            static_cast<std::uint16_t>(nextCode);
        // The new code's row may still hold entries from before a clear, so it is emptied before
        // use.
        const std::size_t row = static_cast<std::size_t>(nextCode) << codeSize;
        if (next.size() < row + width)
            next.resize(row + width, noCode);
        else
            std::fill_n(next.begin() + static_cast<std::ptrdiff_t>(row), width, noCode);
        ++nextCode;
    } else {
        everFull = true;
        if (full == FullTable::cleared) {
            // The copy is taken before the clear code is put, so its stream goes on without one.
            // It needs its own current, as this coder's is set only at the end.
            if (pixels && deferring.empty() && nearTheEnd()) {
                GifCodes kept = *this;
                kept.full = FullTable::deferredClear;
                kept.pixels = 0;
                kept.current = after;
                deferring.push_back(std::move(kept));
                partedAt = added;
            }
            // The clear code goes out at the old width; only then does the width start over.
            put(clearCode);
            restart();
        }
    }
    current = after;
}

bool GifCodes::nearTheEnd() const {
    const std::uint64_t left = pixels > added ? pixels - added : 0;
    // Compares the codes still to come with the bound, without dividing: 1000 pixels left at an
    // average of 5 a string are about 200 codes.
    return left * lengthUnit <= codesNearTheEnd * recentLength;
}

const std::vector<std::uint8_t>& GifCodes::deferredClearNearTheEnd() const {
    static const std::vector<std::uint8_t> none;
    return deferring.empty() ? none : deferring.front().packed;
}

// Called once, after the last pixel. A result over the limit comes back empty, for the copy as
// well as for this coder.
const std::vector<std::uint8_t>& GifCodes::finish() {
    if (!deferring.empty()) deferring.front().finish();
    if (current >= 0) put(current);
    put(endCode);
    if (bitsHeld > 0) packed.push_back(static_cast<std::uint8_t>(bitBuffer));
    bitBuffer = 0;
    bitsHeld = 0;
    if (over || packed.size() > limit) packed.clear();
    return packed;
}

// Codes are packed from the low bits up. They widen by a bit once the entry about to be made
// needs it, after the code that comes before it, as decoders expect.
void GifCodes::put(int code) {
    bitBuffer |= static_cast<std::uint32_t>(code) << bitsHeld;
    bitsHeld += codeBits;
    while (bitsHeld >= 8) {
        packed.push_back(static_cast<std::uint8_t>(bitBuffer));
        bitBuffer >>= 8;
        bitsHeld -= 8;
    }
    // With codeSize 2, codes start 3 bits wide and nextCode at 6. The third code after a restart
    // is put with nextCode at 8, still in 3 bits, and the fourth takes 4.
    if (nextCode >= (1 << codeBits) && codeBits < largestCodeBits) ++codeBits;
    if (packed.size() > limit) over = true;
}

// The entries of the pixels' own strings stay; every longer one goes, row by row as its code
// is made again.
void GifCodes::restart() {
    std::fill_n(next.begin(), static_cast<std::size_t>(clearCode) << codeSize, noCode);
    nextCode = endCode + 1;
    codeBits = codeSize + 1;
    // Lengths are averaged afresh from one pixel, as strings are short again. The bits held stay,
    // since the stream runs on across a clear.
    recentLength = lengthUnit;
}
