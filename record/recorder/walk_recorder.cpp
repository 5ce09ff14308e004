/*
 * Passes the walk's frames to an encoder, keeps the times in order, and ends the file when a limit
 * is reached. A recording goes from start() through show() to finish(), which show() calls itself
 * at a limit. The encoder exists until the file is complete or has failed, so what is asked for
 * later is copied out before it goes. The last part words the messages for the user.
 */
#include "record/recorder/walk_recorder.h"

#include "design/limits.h"
#include "record/encoding/animation_output.h"

#include <algorithm>
#include <cstdio>

namespace {

// The text with each %1, %2… replaced by the value of its place.
std::string filledIn(std::string_view text, std::initializer_list<std::string_view> values) {
    std::string filled;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // "%1" gives place 0. A character below '1' wraps to a huge place, and "%3" with two
        // values is past the end, so in both cases the percent sign is copied as it stands.
        const std::size_t place = at + 1 < text.size() && text[at] == '%'
                                      ? static_cast<std::size_t>(text[at + 1] - '1')
                                      : values.size();
        if (place < values.size()) {
            filled += values.begin()[place];
            ++at;
        } else {
            filled += text[at];
        }
    }
    return filled;
}

// The seconds with one decimal, as "12.5".
std::string tenths(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

// The number as a user types it: "600", "0.5".
std::string shortest(double number) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", number);
    return text;
}

} // namespace

// The format must be one with a maker: the PNG entry's is null. The size limit is set before
// start(), so that it holds from the first frame.
WalkRecorder::WalkRecorder(AnimationOutput& output, const FileFormatName& format,
                           const AnimationCanvas& canvas, Pace pace)
    : output(output)
    , animation(format.makeEncoder(output, canvas, pace)) {
    animation->limitTo(largestRecordingBytes);
}

WalkRecorder::~WalkRecorder() = default;

bool WalkRecorder::start(const std::uint32_t* picture, std::int64_t timeNs) {
    startNs = lastNs = timeNs;
    if (!animation->start(picture, timeNs)) return failed();
    recording = true;
    return true;
}

bool WalkRecorder::show(const std::uint32_t* picture, const DirtyBox& changed,
                        std::int64_t timeNs) {
    // Frames that come before the start, after the end or after a failure are dropped and still
    // answer true, so made() and problem() tell how the recording went.
    if (!recording) return true;
    // A deadline earlier than the last one is raised to it, so the encoder never sees time run
    // backwards.
    lastNs = std::max(lastNs, timeNs);
    ++shown;
    if (!animation->show(picture, changed, lastNs)) return failed();
    if (lastNs - startNs >= longestRecordingNs) limit = Limit::length;
    // Size is tested last and wins when both limits are reached at once, because finish() then
    // takes the held time from the encoder.
    if (animation->full()) limit = Limit::size;
    return limit == Limit::none || finish(picture, lastNs);
}

bool WalkRecorder::finish(const std::uint32_t* picture, std::int64_t timeNs) {
    if (complete) return true;
    // Without an encoder and not complete, the recording has failed before, and the reason is
    // already kept.
    if (!animation) return false;
    recording = false;
    const std::int64_t endNs = std::max(lastNs, timeNs);
    if (!animation->finish(picture, endNs)) return failed();
    merged = animation->mergedFrames();
    // Closing the file can itself reach the size limit, so it is asked again here. The file may
    // then end before the clock does, and only the encoder knows how much it holds.
    if (animation->full()) limit = Limit::size;
    heldNs = limit == Limit::size ? animation->heldNs() : endNs - startNs;
    animation.reset();
    complete = true;
    return true;
}

std::int64_t WalkRecorder::recordedNs(std::int64_t nowNs) const {
    return complete ? heldNs : std::max<std::int64_t>(nowNs - startNs, 0);
}

bool WalkRecorder::cutShort(std::int64_t askedNs) const {
    return complete && limit != Limit::none && heldNs < askedNs;
}

std::uint64_t WalkRecorder::framesMerged() const {
    return animation ? animation->mergedFrames() : merged;
}

std::uint64_t WalkRecorder::bytesWritten() const {
    return animation ? animation->bytesWritten() : 0;
}

const char* WalkRecorder::limitName() const {
    // Every limit but size reads as the length, so the messages make sense only once a limit has
    // ended the recording.
    return limit == Limit::size ? "200 MB" : "ten minutes";
}

std::string WalkRecorder::limitSaid(std::string_view shownPath) const {
    // Whole seconds, rounded down: 125.9 seconds give 125, said as "2:05".
    const std::int64_t seconds = heldNs / 1'000'000'000;
    return filledIn("Recording stopped at its limit of %1; the animation of %2:%3 is saved in "
                    "\u201c%4\u201d.",
                    {limitName(), std::to_string(seconds / 60),
                     (seconds % 60 < 10 ? "0" : "") + std::to_string(seconds % 60), shownPath});
}

std::string WalkRecorder::cutShortSaid(double secondsAsked) const {
    return filledIn(
        "the recording stopped at its limit of %1; the file holds %2 of the %3 seconds "
        "asked for.",
        {limitName(), tenths(static_cast<double>(heldNs) / 1e9), shortest(secondsAsked)});
}

std::string WalkRecorder::mergedSaid(std::string_view shownPath) const {
    return filledIn("The animation is saved in \u201c%1\u201d, but the machine could not encode it "
                    "as fast as the walk ran: %2 of its %3 pictures were merged into the next.",
                    {shownPath, std::to_string(framesMerged()), std::to_string(shown)});
}

// The encoder's reason names the system's; the output's is the next best.
bool WalkRecorder::failed() {
    // The encoder's reason is copied before the encoder is destroyed.
    recording = false;
    reason = animation ? animation->error() : std::string();
    if (reason.empty()) reason = output.problem();
    if (reason.empty()) reason = "the file could not be written";
    animation.reset();
    return false;
}
