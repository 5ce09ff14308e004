#pragma once

#include "record/encoding/animation_encoder.h"
#include "record/recorder/file_formats.h"
#include "walk/changed_box.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class AnimationOutput;
enum class Pace;

// A recording of the walk's frames as an animation, into an output: it keeps each frame shown,
// holds the last one to the end, and stops by itself after ten minutes or before its file would
// pass 200 MB (the frame that would pass them is left out, and the file ends whole). In real time
// a picture that comes while the encoder is behind merges into the next, and is counted. The
// window, the command line and the page all record through it.
class WalkRecorder final {
public:
    // The limit that ended a recording by itself, if one did.
    enum class Limit { none, length, size };

    // Records pictures of the canvas in the format into the output, which outlives it.
    WalkRecorder(AnimationOutput& output, const FileFormatName& format,
                 const AnimationCanvas& canvas, Pace pace);
    ~WalkRecorder();

    // Takes the picture as the first frame, shown from the time given; false with problem() when
    // the start could not be written.
    bool start(const std::uint32_t* picture, std::int64_t timeNs);
    // Takes a frame shown: the picture, changed since the one before only within the box, due at
    // the time given. False when writing failed. A limit reached finishes the recording: running()
    // is then false and limitReached() says which.
    bool show(const std::uint32_t* picture, const DirtyBox& changed, std::int64_t timeNs);
    // Ends the recording with the picture as it stands at the time given; false when the file
    // could not be completed. True again once it is.
    bool finish(const std::uint32_t* picture, std::int64_t timeNs);

    // Whether frames are being taken: started, and not yet finished.
    bool running() const { return recording; }
    // Whether the file is whole.
    bool made() const { return complete; }
    Limit limitReached() const { return limit; }
    // The nanoseconds recorded by the time given; once the file is made, the time it holds.
    std::int64_t recordedNs(std::int64_t nowNs) const;
    // Whether a limit ended the recording before it held the time asked for.
    bool cutShort(std::int64_t askedNs) const;

    // The frames shown since the start, and how many of them merged into the one after.
    std::uint64_t framesShown() const { return shown; }
    std::uint64_t framesMerged() const;
    std::uint64_t bytesWritten() const;
    // Why the recording could not be written: the encoder's reason, which names the system's.
    const std::string& problem() const { return reason; }

    // What the user is told when a limit ended the recording whose file is at the path shown.
    std::string limitSaid(std::string_view shownPath) const;
    // What the user is told when a limit ended a recording of the seconds asked for before its
    // time.
    std::string cutShortSaid(double secondsAsked) const;
    // What the user is told when pictures were merged in the file at the path shown.
    std::string mergedSaid(std::string_view shownPath) const;

private:
    // The limit's name, as the messages say it.
    const char* limitName() const;
    bool failed();

    AnimationOutput& output;
    std::unique_ptr<AnimationEncoder> animation;
    bool recording = false;
    bool complete = false;
    Limit limit = Limit::none;
    std::uint64_t shown = 0;
    // The frames merged, once the animation is closed.
    std::uint64_t merged = 0;
    std::int64_t startNs = 0;
    std::int64_t lastNs = 0;
    // The time the file holds, once made.
    std::int64_t heldNs = 0;
    std::string reason;
};
