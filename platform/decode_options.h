#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>

#include "platform/bitmap.h"
#include "platform/exceptions.h"

namespace flipstrip {

// Told how far a decode has got, in units of work the reader chooses (rows, mostly) out of a total
// it knows once the header is read; returning false asks the reader to stop, which it does by
// throwing DecodeCancelled at its next report.
using DecodeProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// A picture's size in pixels, as its header gives it.
struct PictureSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// The most pixels any picture may have: the bitmap's own bound.
inline constexpr std::uint64_t kMaxPicturePixels = TBitmap::kMaxBytes / sizeof(TPixel);

// What a caller tells a picture reader beyond the bytes.
struct DecodeOptions {
  // The most pixels the reader makes: a picture with more is refused (kPictureTooLarge) before
  // anything is allocated. The program allows the bitmap's own bound; a fuzzer sets a small one, so
  // that a few bytes declaring a huge run-length picture cost it little time.
  std::uint64_t maxPixels = kMaxPicturePixels;
  DecodeProgress progress{};  // may be empty
};

// A decode stopped because its progress callback asked it to. Not a failure to show anyone.
class DecodeCancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "decode cancelled"; }
};

}  // namespace flipstrip

namespace flipstrip {

// Refuses (kPictureTooLarge) a picture of more pixels than maxPixels allows or a bitmap holds.
inline void RefuseIfTooLarge(std::uint64_t width, std::uint64_t height, std::uint64_t maxPixels = kMaxPicturePixels) {
  if (width * height > std::min(maxPixels, kMaxPicturePixels)) Refuse(Refusal::kPictureTooLarge);
}

// Hands a reader's progress to the caller, and turns a request to stop into DecodeCancelled.
inline void ReportProgress(const DecodeOptions& options, std::uint64_t done, std::uint64_t total) {
  if (options.progress && !options.progress(done, total)) throw DecodeCancelled();
}

}  // namespace flipstrip
