#pragma once

#include "walk/changed_box.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// One animation format, written frame by frame as the picture changes. Pictures are rows of
// 0xFFRRGGBB words of the size the encoder was made for; times are nanoseconds on any clock.
class AnimationEncoder {
public:
    // Writes bytes to the file; false when they could not be written.
    using Write = std::function<bool(const std::uint8_t* bytes, std::size_t count)>;

    virtual ~AnimationEncoder() = default;

    // Writes the header and takes the picture as the first frame, shown from the time given.
    virtual bool start(const std::uint32_t* pixels, std::int64_t timeNs) = 0;
    // The picture as shown from the time given, differing from the one given before only within
    // the box; nothing is added when it did not change.
    virtual bool show(const std::uint32_t* pixels, const DirtyBox& changed,
                      std::int64_t timeNs) = 0;
    // The same for a picture whose changes are not known.
    bool show(const std::uint32_t* pixels, std::int64_t timeNs) {
        return show(pixels, whole(), timeNs);
    }
    // Ends the animation at the time given with the picture as it stands then, and closes it.
    virtual bool finish(const std::uint32_t* pixels, const DirtyBox& changed,
                        std::int64_t timeNs) = 0;
    bool finish(const std::uint32_t* pixels, std::int64_t timeNs) {
        return finish(pixels, whole(), timeNs);
    }

    // Keeps the file to this many bytes at the most, its end included: the first frame that
    // would pass them is left out, with every frame after it, and full() says so.
    virtual void limitTo(std::uint64_t bytes) = 0;
    // Whether a frame has been left out for the limit.
    virtual bool full() const = 0;
    // How long the frames written so far last, in nanoseconds.
    virtual std::int64_t heldNs() const = 0;

    // How many words a picture has.
    virtual std::size_t pixelCount() const = 0;
    // How many bytes have been written so far.
    virtual std::uint64_t bytesWritten() const = 0;
    // How many pictures were merged into the one after them because the encoder was behind.
    virtual std::uint64_t mergedFrames() const = 0;
    // What went wrong, once a call has returned false.
    virtual const std::string& error() const = 0;

protected:
    // The box of a whole picture, of the size the encoder was made for.
    virtual DirtyBox whole() const = 0;
};
