#pragma once

#include "design/zoom.h"
#include "record/encoding/animation_encoder.h"
#include "record/encoding/animation_output.h"
#include "record/encoding/frame_pool.h"
#include "record/encoding/frame_timing.h"
#include "record/encoding/pace.h"
#include "walk/changed_box.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What changed from one frame of an animation to the next: all a format needs to encode the
// frame on its own.
struct FrameChange {
    // The box around what changed, in the picture's pixels: the whole picture for the first
    // frame.
    DirtyBox box;
    // The box's pixels as the frame shows them, and as the frame before showed them (empty for
    // the first frame), row by row.
    std::vector<std::uint32_t> now;
    std::vector<std::uint32_t> before;
    // When the frame is shown, in the timing's units since the start.
    std::int64_t since = 0;
    std::int64_t until = 0;
    // Whether the encoder is behind the walk in real time, so the frame is to cost less effort.
    bool hurried = false;
    // GIF's "restore to previous" disposal: once its time is up the frame gives way to what was
    // under it, where the next picture is nearer that than this one.
    bool restoreToPrevious = false;

    bool first() const { return before.empty(); }
};

// An animation of pictures at a whole-number scale whose frames are each encoded on their own,
// on every core, and written in the order they stand: the format gives the file's beginning, a
// job for each frame, and its end. This is the one way from the walk to the file: FrameTiming
// decides the frames on the pictures as they are given, looking for changes only within the box
// each comes with; the pool encodes them and writes them in order; only the box that changed is
// widened to the scale, in the job. At most a few full frames are in flight, so memory stays flat
// however long the animation. In simulated time whoever gives the pictures waits for room, so
// the same run makes the same file however busy the machine is; in real time it never waits: a
// picture given while there is no room for a whole frame is merged into the one after it, and
// counted.
class PooledAnimation : public AnimationEncoder {
public:
    ~PooledAnimation() override;
    PooledAnimation(const PooledAnimation&) = delete;
    PooledAnimation& operator=(const PooledAnimation&) = delete;

    bool start(const std::uint32_t* pixels, std::int64_t timeNs) final;
    bool show(const std::uint32_t* pixels, const DirtyBox& changed, std::int64_t timeNs) final;
    bool finish(const std::uint32_t* pixels, const DirtyBox& changed, std::int64_t timeNs) final;
    using AnimationEncoder::finish;
    using AnimationEncoder::show;

    void limitTo(std::uint64_t bytes) final { largest = bytes; }
    bool full() const final { return leftOut; }
    std::int64_t heldNs() const final { return heldUnits * unitNs; }

    std::size_t pixelCount() const final { return onScreen.size(); }
    std::uint64_t bytesWritten() const final { return written; }
    std::uint64_t mergedFrames() const final { return merged; }
    const std::string& error() const final { return problem; }

    // The pixels of frames in flight at most: a whole frame of the largest recording for each
    // core the pool encodes on, three at the least, so that every core has a frame to encode.
    static std::uint64_t pixelsInFlight();
    // Frames held for the header hold no more pixels, before and now, than this many whole
    // pictures: 16 MB at 320 x 200.
    static constexpr std::uint64_t mostHeldPictures = 64;

protected:
    // How a format times its frames, as FrameTiming takes it.
    struct Timing {
        std::int64_t unitNs;
        std::int64_t shortest;
        std::int64_t shortestLast;
    };

    // Pictures are width x height words; the file shows them scale times as large each way. In
    // real time a frame may be hurried when the encoder falls behind; in simulated time never.
    // Frames larger than a whole picture at scale 1 are encoded on largeFrameThreads threads at
    // the most, when the format needs much memory for them; on every core when it is 0.
    PooledAnimation(AnimationOutput& output, int width, int height, int scale, Pace pace,
                    Timing timing, unsigned largeFrameThreads = 0);

    // The bytes before the first frame; false when they cannot be made.
    virtual bool header(std::vector<std::uint8_t>& bytes) const = 0;
    // The job that encodes the frame; it may run on any thread while others run.
    virtual std::unique_ptr<FramePool::Job> jobFor(FrameChange change) const = 0;
    // Ends the file once every frame is written, through append and rewrite.
    virtual bool end() = 0;
    // How many bytes end() adds at the most.
    virtual std::size_t endSize() const { return 0; }
    // The box a frame of the format takes in around the box that changed.
    virtual DirtyBox frameBox(const DirtyBox& changed) const { return changed; }
    // Whether a frame of the format can give way to what was under it once its time is up.
    virtual bool restoresUnder() const { return false; }
    // How many first frames of a run in simulated time wait for the header, so that an
    // animation of no more may have its header fitted to them; none by default. They wait only
    // while their pixels stay within a fixed bound, so that holding them costs little memory.
    virtual std::size_t framesBeforeHeader() const { return 0; }
    // Fits the header, before it is made, to the animation's every frame.
    virtual void fitHeader(const std::vector<FrameChange>& frames) { static_cast<void>(frames); }

    // Stops the pool: frames still queued are dropped, those being encoded finish. A format
    // whose jobs use its own members calls it first thing in its destructor, before they go.
    void stopEncoding() { pool.reset(); }

    // Adds the bytes at the end of the file, and counts them; false when they could not be
    // written.
    bool append(const std::uint8_t* bytes, std::size_t count);
    // Writes the bytes over those from the offset on.
    bool rewrite(std::uint64_t offset, const std::uint8_t* bytes, std::size_t count);

    DirtyBox whole() const final { return timing.whole(); }
    int width() const { return pictureWidth; }
    int height() const { return pictureHeight; }
    int scale() const { return pictureScale; }

private:
    // What start, show and finish do; memory that runs out fails them, with the system's words
    // for it.
    template <typename Call> bool guarded(Call call);
    bool begin(const std::uint32_t* pixels, std::int64_t timeNs);
    bool take(const std::uint32_t* pixels, const DirtyBox& changed, std::int64_t timeNs);
    bool close(const std::uint32_t* pixels, const DirtyBox& changed, std::int64_t timeNs);
    // Adds the picture as a frame: its change, found within the box, waits for the next frame,
    // and the frame before goes to the pool. A frame that changes nothing joins the one before.
    bool addFrame(const std::vector<std::uint32_t>& picture, const DirtyBox& changed,
                  std::int64_t since, std::int64_t until);
    // The box that differs between the picture and the one the frames show so far within the
    // box searched; the whole picture for the first frame.
    DirtyBox differingBox(const std::vector<std::uint32_t>& picture, const DirtyBox& searched);
    // Where the next picture differs from what was under the waiting frame in a smaller box
    // than from the frame itself, the waiting frame gives way to what was under it, and the box
    // shrinks to that. Else the frames show what they showed.
    void restoreUnderWaiting(const std::vector<std::uint32_t>& picture, const DirtyBox& changed,
                             DirtyBox& box);
    // What a changed pixel costs a frame against one of its box left as it was.
    static constexpr std::int64_t pixelWeight = 4;
    // How many pixels of the picture differ within the box from those the frames show so far.
    std::int64_t differingPixels(const std::vector<std::uint32_t>& picture,
                                 const DirtyBox& box) const;
    // Puts the frame's pixels, or those it was drawn over, back where the frames show it.
    void showOnScreen(const FrameChange& frame, const std::vector<std::uint32_t>& pixels);
    // The change within the box from the picture the frames show so far, which then show this
    // one.
    FrameChange changeTo(const std::vector<std::uint32_t>& picture, const DirtyBox& box);
    // Gives the waiting frame to the pool, or holds it while the header waits for it.
    bool submitWaiting();
    // Gives the frame to the pool.
    bool submit(FrameChange change);
    // Writes the header, fitted to the frames held where they are all the animation's, and
    // gives them to the pool.
    bool writeHeader(bool complete);
    // Writes a frame's bytes, or leaves them out, and every frame after, past the limit.
    bool deliver(const std::vector<std::uint8_t>& bytes, std::string& why);
    // Whether the pool, in real time, has no room for another whole frame.
    bool behind() const;
    bool fail(std::string_view what);

    AnimationOutput& output;
    int pictureWidth;
    int pictureHeight;
    int pictureScale;
    Pace pace;
    unsigned largeFrameThreads;
    // The picture as the frames given to the pool so far show it.
    std::vector<std::uint32_t> onScreen;
    bool started = false;
    bool anyFrame = false;
    // The changes of the pictures merged since the last one the timing took.
    DirtyBox merging;
    std::uint64_t merged = 0;
    std::int64_t unitNs;
    FrameTiming timing;
    std::atomic<std::uint64_t> written = 0;
    std::optional<FrameChange> waiting;
    // The first frames, while the header waits for them.
    bool holding = false;
    std::vector<FrameChange> held;
    std::uint64_t heldPixels = 0;
    // When each frame in the pool ends, in the timing's units, in order.
    std::mutex untilsLock;
    std::deque<std::int64_t> untils;
    std::uint64_t largest = UINT64_MAX;
    std::atomic<bool> leftOut = false;
    std::atomic<std::int64_t> heldUnits = 0;
    static constexpr std::size_t problemRoom = 256;
    std::string problem;
    std::unique_ptr<FramePool> pool;
};
