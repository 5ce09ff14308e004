#pragma once

#include <cstdint>

// The walk's frames and turns.

// A frame of a 60 Hz screen, 10^9 / 60 rounded down, as a window reads one off its screen: the
// interval of the frames wherever the screen tells none, and of every recording made on
// simulated time.
inline constexpr std::int64_t sixtyAFrameNs = 16'666'666;
// How far a run on simulated time moves its clock on between two turns.
inline constexpr std::int64_t simulatedTurnNs = 1'000'000;
