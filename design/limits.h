#pragma once

#include <cstdint>

// How much work a run takes on at the most, wherever it is asked for: the command line, the
// window or the page.

// The passes a picture is rendered after: some ten seconds of the walk's engine.
inline constexpr std::int64_t largestPasses = 100'000'000;
// A recording is a tenth of a second long at the least.
inline constexpr std::int64_t shortestRecordingNs = 100'000'000;
// A recording stops by itself after ten minutes, and before its file would pass 200 MB.
inline constexpr std::int64_t longestRecordingNs = 10LL * 60 * 1'000'000'000;
inline constexpr std::uint64_t largestRecordingBytes = 200ULL * 1000 * 1000;
