#pragma once

#include <cstdint>

// Spreads a capped number of passes a second evenly over the frames: by a frame due at time t,
// ceil(rate * (t - origin)) passes have run. So the first frame after the origin always runs a
// pass, and at 20 passes a second and 60 frames one pass comes every third frame.
class Pacer final {
public:
    // Starts counting at this rate from the origin (nanoseconds), with no pass run yet.
    void start(int passesPerSecond, std::int64_t origin);
    // How many passes the frame due at this deadline runs; counts them as run.
    std::int64_t passesFor(std::int64_t deadline);

private:
    std::int64_t rate = 0;
    std::int64_t origin = 0;
    std::int64_t run = 0;
};
