#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/bitmap.h"

namespace flipstrip {

// One picture of an animation and how long it shows.
struct AnimationFrame {
  std::unique_ptr<const TBitmap> picture;
  std::uint64_t durationMs = 0;
};

// An animation in memory, as a file is made from it: frames of one size, each with its time on
// screen, played in a loop forever.
//
// Pixels are 0xAARRGGBB with premultiplied alpha. A transparent animation (drawn over the
// checkerboard backdrop) keeps its alpha in the file; an opaque one (drawn on a plain backdrop,
// which is already in its pixels) is written opaque: each pixel's colour as it is, its alpha
// ignored.
class Animation {
 public:
  // The longest an animation may last: the range of an animated WebP's timestamps, about 24.8 days.
  static constexpr std::uint64_t kMaxDurationMs = INT32_MAX;

  // Throws std::invalid_argument for a width or height under 1, and EOutOfResources for a size no
  // bitmap can have.
  Animation(std::int32_t width, std::int32_t height, bool transparent);

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  bool Transparent() const { return transparent_; }
  std::span<const AnimationFrame> Frames() const { return frames_; }
  // Each frame's time on screen, in order.
  std::vector<std::uint64_t> DurationsMs() const;

  // Adds a copy of picture, shown for durationMs. When its pixels are those of the last frame, the
  // last frame shows that much longer instead: a file never needs one picture twice in a row.
  // Throws std::invalid_argument when picture is not of the animation's size or durationMs is 0,
  // and EExportError(kAnimationTooLong) when the whole would last longer than kMaxDurationMs; a
  // refused frame changes nothing.
  void Append(const TBitmap& picture, std::uint64_t durationMs);
  // The same with picture itself as the new frame, not a copy of it: for frames drawn to be kept.
  void Append(std::unique_ptr<const TBitmap> picture, std::uint64_t durationMs);

 private:
  // Checks a frame as Append does, and shows the last frame longer when picture is alike to it;
  // false when picture is to be a frame of its own.
  bool MergedWithLast(const TBitmap& picture, std::uint64_t durationMs);

  std::int32_t width_;
  std::int32_t height_;
  bool transparent_;
  std::vector<AnimationFrame> frames_;
  std::uint64_t totalMs_ = 0;
};

}  // namespace flipstrip
