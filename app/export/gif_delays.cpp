/*
 * Turns frame times in milliseconds into GIF delays in centiseconds, rounding each frame's running
 * end time so rounding errors do not build up, and flags or splits delays a GIF cannot play as
 * given.
 */
#include "app/export/gif_delays.h"

#include <algorithm>

#include "app/export/animation.h"

namespace flipstrip {

namespace {

std::uint64_t RoundedCentiseconds(std::uint64_t milliseconds) { return (milliseconds + 5) / 10; }

}  // namespace

std::vector<std::uint64_t> GifDelays(std::span<const std::uint64_t> durationsMs) {
  std::vector<std::uint64_t> delays;
  delays.reserve(durationsMs.size());
  std::uint64_t endMs = 0;
  for (const std::uint64_t duration : durationsMs) {
    // The end time only grows, so its rounding never falls below this start and the subtraction
    // cannot wrap: 33 ms then 33 ms gives 3 (38/10) and then 7 − 3 = 4.
    const std::uint64_t shownFrom = RoundedCentiseconds(endMs);
    endMs += duration;
    delays.push_back(std::max<std::uint64_t>(kMinGifDelayCs, RoundedCentiseconds(endMs) - shownFrom));
  }
  return delays;
}

bool TooFastForGif(std::span<const std::uint64_t> durationsMs) {
  // 20 ms is kMinGifDelayCs in milliseconds.
  return std::any_of(durationsMs.begin(), durationsMs.end(),
                     [](std::uint64_t duration) { return duration < kMinGifDelayCs * 10; });
}

std::vector<std::uint32_t> SplitGifDelay(std::uint64_t delayCs) {
  const std::vector<std::uint64_t> pieces = SplitDuration(delayCs, kMaxGifDelayCs);
  return {pieces.begin(), pieces.end()};
}

}  // namespace flipstrip
