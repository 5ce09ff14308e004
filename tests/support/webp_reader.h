#pragma once

#include <cstdint>
#include <vector>

// An animated WebP file read back whole by libwebp's own decoder.
class WebpReader final {
public:
    explicit WebpReader(const std::vector<std::uint8_t>& bytes);

    // Whether the file could be decoded.
    bool valid() const { return decoded; }
    int width() const { return canvasWidth; }
    int height() const { return canvasHeight; }
    // How often the animation plays; 0 for forever.
    int loopCount() const { return loops; }
    // The colour a player shows behind the frames, as a 0xAARRGGBB word.
    std::uint32_t background() const { return backgroundColour; }
    int frames() const { return static_cast<int>(pictures.size()); }
    // The picture after each frame, as a player shows it, as 0xFFRRGGBB words row by row.
    const std::vector<std::uint32_t>& pictureAfter(int frame) const {
        return pictures[static_cast<std::size_t>(frame)];
    }
    // When each frame ends, in milliseconds from the start.
    int endOf(int frame) const { return ends[static_cast<std::size_t>(frame)]; }

private:
    bool decoded = false;
    int canvasWidth = 0;
    int canvasHeight = 0;
    int loops = -1;
    std::uint32_t backgroundColour = 0;
    std::vector<std::vector<std::uint32_t>> pictures;
    std::vector<int> ends;
};
