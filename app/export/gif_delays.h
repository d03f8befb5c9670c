#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace flipstrip {

// GIF delays are in centiseconds. Browsers play a delay of 0 or 1 as 10, so 2 is the shortest that
// plays as written; the longest one frame holds is a 16-bit field's.
inline constexpr std::uint32_t kMinGifDelayCs = 2;
inline constexpr std::uint32_t kMaxGifDelayCs = 0xFFFF;

// The delays of frames shown for the given times: delay i is the end of frame i on the running
// total of milliseconds, rounded to centiseconds (half up), less the end of frame i − 1 rounded
// likewise. So one frame's rounding is made up by the next instead of adding up: 33 ms each gives
// 3, 4, 3, 3, 4, …, and any run of frames lasts its true time within 5 ms. But never under
// kMinGifDelayCs.
std::vector<std::uint64_t> GifDelays(std::span<const std::uint64_t> durationsMs);

// True when some frame shows for less than kMinGifDelayCs: its GIF plays slower than the window,
// since browsers cannot play it faster.
bool TooFastForGif(std::span<const std::uint64_t> durationsMs);

// A delay as the delays of as few frames as hold it, each at most kMaxGifDelayCs, as equal as can
// be: the delays of one picture repeated, for a frame shown longer than one GIF frame can.
std::vector<std::uint32_t> SplitGifDelay(std::uint64_t delayCs);

}  // namespace flipstrip
