#pragma once

#include <cstdint>
#include <vector>

struct GifFileType;

// A GIF file read back whole by giflib's own decoder.
class GifReader final {
public:
    explicit GifReader(const std::vector<std::uint8_t>& bytes);
    ~GifReader();
    GifReader(const GifReader&) = delete;
    GifReader& operator=(const GifReader&) = delete;

    // Null when the file could not be decoded.
    GifFileType* gif() const { return file; }
    int frames() const;
    // The size of the picture.
    int width() const;
    int height() const;
    // The delay of a frame, in hundredths of a second.
    int delayOf(int frame) const;
    int totalDelay() const;
    // The screen's table, the global palette, as 0xFFRRGGBB words.
    std::vector<std::uint32_t> palette() const;
    // Whether the file loops (a NETSCAPE2.0 extension before the first frame).
    bool loops() const;
    // The picture after every frame is drawn over the ones before, as a player shows it, as
    // 0xFFRRGGBB words row by row.
    std::vector<std::uint32_t> replayed() const;
    // The picture a player shows while the frame is up, the frames before it drawn first.
    std::vector<std::uint32_t> pictureAfter(int frame) const;
    // Whether the frame brings a colour table of its own, which it shows its entries by.
    bool hasOwnTable(int frame) const;
    // The palette entry the frame leaves transparent, -1 for none.
    int transparentOf(int frame) const;
    // The largest palette entry among the frame's pixels.
    int largestEntryOf(int frame) const;
    // What the frame's control block says becomes of it once its time is up: giflib's
    // DISPOSE_DO_NOT, DISPOSE_PREVIOUS...
    int disposalOf(int frame) const;
    // The frame's width times its height.
    int pixelsOf(int frame) const;

private:
    static int read(GifFileType* file, unsigned char* into, int count);

    const std::vector<std::uint8_t>& source;
    std::size_t at = 0;
    GifFileType* file = nullptr;
};
