/*
 * Pictures pass through the timing, which calls addFrame for each one that stands as a frame;
 * addFrame cuts out the box that differs from onScreen and keeps that change waiting. The next
 * frame may still lengthen the waiting one or have it undone, so it is submitted only when its
 * successor is known. Submitted changes are encoded by the pool, whose threads call deliver to
 * append them in order. The caller's thread owns onScreen, waiting and held; untils is shared with
 * the pool's threads under untilsLock. Calls go start, show, finish, and finish drains the pool
 * before the ending is written.
 */
#include "record/encoding/pooled_animation.h"

#include "record/encoding/out_of_memory.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

PooledAnimation::PooledAnimation(AnimationOutput& output, int width, int height, int scale,
                                 Pace pace, Timing timing, unsigned largeFrameThreads)
    : output(output)
    , pictureWidth(width)
    , pictureHeight(height)
    , pictureScale(scale)
    , pace(pace)
    , largeFrameThreads(largeFrameThreads)
    , onScreen(static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    , unitNs(timing.unitNs)
    , timing(width, height, timing.unitNs, timing.shortest, timing.shortestLast,
             [this](const std::vector<std::uint32_t>& picture, const DirtyBox& changed,
                    std::int64_t since,
                    std::int64_t until) { return addFrame(picture, changed, since, until); }) {
    problem.reserve(problemRoom);
}

PooledAnimation::~PooledAnimation() = default;

// Within the room kept for it, the problem is said without memory of its own.
bool PooledAnimation::fail(std::string_view what) {
    if (problem.empty()) problem.assign(what.data(), std::min(what.size(), problemRoom));
    return false;
}

bool PooledAnimation::start(const std::uint32_t* pixels, std::int64_t timeNs) {
    return guarded([&] { return begin(pixels, timeNs); });
}

bool PooledAnimation::show(const std::uint32_t* pixels, const DirtyBox& changed,
                           std::int64_t timeNs) {
    return guarded([&] { return take(pixels, changed, timeNs); });
}

bool PooledAnimation::finish(const std::uint32_t* pixels, const DirtyBox& changed,
                             std::int64_t timeNs) {
    return guarded([&] { return close(pixels, changed, timeNs); });
}

// Catches memory running out on the caller's thread; the pool catches it on its own threads and
// reports it through its problem.
template <typename Call> bool PooledAnimation::guarded(Call call) {
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return fail(outOfMemoryReason());
    }
}

std::uint64_t PooledAnimation::pixelsInFlight() {
    // One largest picture for each core, and three at the least: 8 cores allow 8 in flight, 2
    // cores allow 3.
    return std::max(3u, FramePool::usableCores()) * largestPicturePixels;
}

bool PooledAnimation::begin(const std::uint32_t* pixels, std::int64_t timeNs) {
    holding = pace == Pace::simulated && framesBeforeHeader() > 0;
    // The pool does not exist yet, which writeHeader can bear here because no frames are held for
    // it to submit.
    if (!holding && !writeHeader(false)) return false;
    pool = std::make_unique<FramePool>(
        [this](const std::vector<std::uint8_t>& bytes, std::string& why) {
            return deliver(bytes, why);
        },
        FramePool::Limits{pixelsInFlight(), largeFrameThreads ? onScreen.size() + 1 : UINT64_MAX,
                          largeFrameThreads});
    if (!pool->problem().empty()) return fail(pool->problem());
    timing.start(pixels, timeNs);
    // The first picture shown may differ from this one anywhere: whoever gives the pictures
    // found their changes from the pictures before this one.
    merging = whole();
    started = true;
    return true;
}

bool PooledAnimation::take(const std::uint32_t* pixels, const DirtyBox& changed,
                           std::int64_t timeNs) {
    if (!started) return fail("the animation was not started");
    if (behind()) {
        // The picture itself is not kept, only where it changed. The next picture taken is
        // searched over all the boxes merged so far, or changes made in the skipped ones would be
        // missed.
        merging = unite(merging, changed);
        ++merged;
        return true;
    }
    const DirtyBox since = unite(std::exchange(merging, {}), changed);
    // fail keeps the first problem it is given, so the pool's reason does not replace one that
    // writeHeader has already noted.
    return timing.show(pixels, since, timeNs) || fail(pool->problem());
}

bool PooledAnimation::close(const std::uint32_t* pixels, const DirtyBox& changed,
                            std::int64_t timeNs) {
    if (!started) return fail("the animation was not started");
    started = false;
    const DirtyBox since = unite(std::exchange(merging, {}), changed);
    // The order matters: the timing hands over its last frames, the last of them leaves waiting,
    // and a header still held back is written now that every frame is known. After drain no pool
    // thread appends any more, so end can write behind the last frame.
    if (!timing.finish(pixels, since, timeNs) || !submitWaiting() ||
        (holding && !writeHeader(true)) || !pool->drain())
        return fail(pool->problem());
    return end() || fail(output.problem());
}

// Room for a whole frame at the scale, the largest a picture can make.
bool PooledAnimation::behind() const {
    if (pace != Pace::realTime) return false;
    const auto wholeFrame = static_cast<std::uint64_t>(onScreen.size()) *
                            static_cast<std::uint64_t>(pictureScale * pictureScale);
    return pool->weightInFlight() + wholeFrame > pool->weightLimit();
}

bool PooledAnimation::append(const std::uint8_t* bytes, std::size_t count) {
    if (!output.append(bytes, count)) return false;
    written += count;
    return true;
}

bool PooledAnimation::rewrite(std::uint64_t offset, const std::uint8_t* bytes, std::size_t count) {
    return output.overwrite(offset, bytes, count);
}

bool PooledAnimation::deliver(const std::vector<std::uint8_t>& bytes, std::string& why) {
    std::int64_t until = 0;
    {
        std::lock_guard guard(untilsLock);
        // submit adds the end times in the order it gives the frames, and the pool delivers in
        // that order, so the front one belongs to these bytes.
        until = untils.front();
        untils.pop_front();
    }
    // A frame that would leave no room for the ending is dropped, and the recording still counts
    // as a success. Later frames are dropped too, even small ones that would fit, since each is a
    // change from the frame before it. heldUnits then stays at the end of the last frame written.
    if (leftOut || written + bytes.size() + endSize() > largest) {
        leftOut = true;
        return true;
    }
    if (!append(bytes.data(), bytes.size())) {
        why = output.problem();
        return false;
    }
    heldUnits = until;
    return true;
}

bool PooledAnimation::addFrame(const std::vector<std::uint32_t>& picture, const DirtyBox& changed,
                               std::int64_t since, std::int64_t until) {
    DirtyBox box = differingBox(picture, changed);
    // The picture is what the screen already shows, so the waiting frame just lasts longer: one
    // from 10 to 20 followed by the same picture until 35 becomes one from 10 to 35.
    if (box.empty()) {
        waiting->until = until;
        return true;
    }
    // Must come before changeTo, which takes onScreen as the picture before this frame and then
    // overwrites it.
    if (restoresUnder()) restoreUnderWaiting(picture, changed, box);
    FrameChange change = changeTo(picture, frameBox(box));
    change.since = since;
    change.until = until;
    // The waiting frame's end and its restoreToPrevious are settled now, so it can be encoded.
    if (!submitWaiting()) return false;
    waiting = std::move(change);
    return true;
}

DirtyBox PooledAnimation::differingBox(const std::vector<std::uint32_t>& picture,
                                       const DirtyBox& searched) {
    if (!anyFrame) return whole();
    return changedBox(picture.data(), onScreen.data(), pictureWidth, searched);
}

std::int64_t PooledAnimation::differingPixels(const std::vector<std::uint32_t>& picture,
                                              const DirtyBox& box) const {
    std::int64_t count = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(y) * pictureWidth;
        for (int x = box.left; x < box.right; ++x)
            count += picture[static_cast<std::size_t>(row + x)] !=
                     onScreen[static_cast<std::size_t>(row + x)];
    }
    return count;
}

// Where each pass clears the one before, the next picture differs from what was under the frame
// only in its own marks, and from the frame in both its marks and the frame's. A frame costs
// what its box holds and what changed in it: the frame gives way only where both are smaller.
void PooledAnimation::restoreUnderWaiting(const std::vector<std::uint32_t>& picture,
                                          const DirtyBox& changed, DirtyBox& box) {
    // The first frame has nothing under it to go back to; changeTo leaves its before empty.
    if (!waiting || waiting->first()) return;
    const auto area = [](const DirtyBox& b) {
        return static_cast<std::int64_t>(b.right - b.left) * (b.bottom - b.top);
    };
    // Counted before the next line puts the earlier pixels back on the screen, as it compares with
    // the frame as shown.
    const std::int64_t fromFrame = differingPixels(picture, box);
    showOnScreen(*waiting, waiting->before);
    // Undoing the frame may change pixels anywhere in its box, so that box is searched along with
    // the picture's own changes.
    const DirtyBox under = differingBox(picture, unite(changed, waiting->box));
    const auto cost = [&](const DirtyBox& b, std::int64_t pixels) {
        return area(b) + pixelWeight * pixels;
    };
    // Say the box from the frame has 100 pixels with 40 differing, and the one from under it 50
    // with 20: the second costs less, and the frame is undone. On a tie, or when nothing would
    // differ from what was under it, the frame stays and its pixels go back on the screen.
    if (under.empty() || cost(under, differingPixels(picture, under)) >= cost(box, fromFrame)) {
        showOnScreen(*waiting, waiting->now);
        return;
    }
    // onScreen is left as it was before the waiting frame, which is what the next frame will be
    // drawn over.
    waiting->restoreToPrevious = true;
    box = under;
}

// The pixels are the box's rows packed together, not a whole picture: for a box 4 wide with its
// top at 3, screen row 5 comes from index 8 on.
void PooledAnimation::showOnScreen(const FrameChange& frame,
                                   const std::vector<std::uint32_t>& pixels) {
    const DirtyBox& box = frame.box;
    const auto boxWidth = static_cast<std::ptrdiff_t>(box.right - box.left);
    for (int y = box.top; y < box.bottom; ++y)
        std::copy_n(pixels.begin() + (y - box.top) * boxWidth, boxWidth,
                    onScreen.begin() + static_cast<std::ptrdiff_t>(y) * pictureWidth + box.left);
}

bool PooledAnimation::submitWaiting() {
    if (!waiting) return true;
    FrameChange change = std::move(*waiting);
    waiting.reset();
    if (!holding) return submit(std::move(change));
    heldPixels += change.now.size() + change.before.size();
    held.push_back(std::move(change));
    // Both the number of frames and their pixels are bounded, so holding them cannot grow with the
    // recording. The frame that passes either bound has the header written without waiting for the
    // rest.
    const bool room = held.size() <= framesBeforeHeader() &&
                      heldPixels <= mostHeldPictures * static_cast<std::uint64_t>(onScreen.size());
    return room || writeHeader(false);
}

// Frames the header waited for go to the pool once it is written.
bool PooledAnimation::writeHeader(bool complete) {
    // The header can be fitted to the frames only when all of them are held; one written early is
    // not.
    if (holding && complete) fitHeader(held);
    holding = false;
    std::vector<std::uint8_t> beginning;
    if (!header(beginning)) return fail("the animation could not be begun");
    // Appended before any held frame is submitted, because from then on the pool's threads append.
    if (!append(beginning.data(), beginning.size())) return fail(output.problem());
    std::vector<FrameChange> first = std::exchange(held, {});
    heldPixels = 0;
    for (FrameChange& change : first)
        if (!submit(std::move(change))) return false;
    return true;
}

bool PooledAnimation::submit(FrameChange change) {
    const DirtyBox& box = change.box;
    const std::uint64_t weight = static_cast<std::uint64_t>(box.right - box.left) *
                                 static_cast<std::uint64_t>(box.bottom - box.top) *
                                 static_cast<std::uint64_t>(pictureScale * pictureScale);
    // In simulated time this stays false, so how busy the pool is has no say in how a frame is
    // encoded.
    change.hurried = pace == Pace::realTime && pool->weightInFlight() > pool->weightLimit() / 2;
    {
        std::lock_guard guard(untilsLock);
        // Added before the job is given: the pool may deliver the frame before its submit returns.
        untils.push_back(change.until);
    }
    // In real time the walk never waits: a frame past the limit goes in all the same, which
    // behind() keeps to one.
    return pool->submit(jobFor(std::move(change)), weight, pace == Pace::simulated);
}

// Copies the box's pixels as they are now and as they were, and brings onScreen up to date on the
// way. The change has its own copies, so later pictures can alter onScreen while it is still being
// encoded.
FrameChange PooledAnimation::changeTo(const std::vector<std::uint32_t>& picture,
                                      const DirtyBox& box) {
    FrameChange change;
    const bool first = !std::exchange(anyFrame, true);
    change.box = box;
    const auto boxWidth = static_cast<std::size_t>(box.right - box.left);
    const std::size_t boxPixels = boxWidth * static_cast<std::size_t>(box.bottom - box.top);
    change.now.reserve(boxPixels);
    if (!first) change.before.reserve(boxPixels);
    for (int y = box.top; y < box.bottom; ++y) {
        const std::size_t from =
            static_cast<std::size_t>(y) * static_cast<std::size_t>(pictureWidth) +
            static_cast<std::size_t>(box.left);
        const auto row = picture.begin() + static_cast<std::ptrdiff_t>(from);
        const auto shown = onScreen.begin() + static_cast<std::ptrdiff_t>(from);
        const auto width = static_cast<std::ptrdiff_t>(boxWidth);
        change.now.insert(change.now.end(), row, row + width);
        // The old row has to be saved before the copy below overwrites it.
        if (!first) change.before.insert(change.before.end(), shown, shown + width);
        std::copy(row, row + width, shown);
    }
    return change;
}
