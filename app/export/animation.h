#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/bitmap.h"
#include "platform/pixel_zoom.h"

namespace flipstrip {

// One picture of an animation and how long it shows.
struct AnimationFrame {
  std::unique_ptr<const TBitmap> picture;
  std::uint64_t durationMs = 0;
};

// An animation in memory, as a file is made from it: frames of one size, each with its time on
// screen, played in a loop forever, and shown at a zoom factor: each pixel of a frame is a block of
// Zoom() × Zoom() pixels of the file, so the file is FileWidth() × FileHeight(). The frames are kept
// at their own size and blown up only as each is written: at 8× a zoomed frame takes 64 times its
// pixels.
//
// Pixels are straight 0xAARRGGBB. A transparent animation (drawn over the checkerboard backdrop,
// whose frames hold the strip's own pixels) keeps its alpha in the file; an opaque one (drawn on a
// plain backdrop, which is already in its pixels) is written opaque: each pixel's colour as it is,
// its alpha ignored.
class Animation {
 public:
  // The longest an animation may last: the range of an animated WebP's timestamps, about 24.8 days.
  static constexpr std::uint64_t kMaxDurationMs = INT32_MAX;

  // Frames of width × height, written zoom times as large. Throws std::invalid_argument for a width
  // or height under 1 or a zoom factor outside kMinZoom..kMaxZoom, and EOutOfResources for a
  // zoomed size no bitmap can have: an encoder may need one zoomed frame whole.
  Animation(std::int32_t width, std::int32_t height, bool transparent, int zoom = kMinZoom);

  std::int32_t FrameWidth() const { return width_; }
  std::int32_t FrameHeight() const { return height_; }
  int Zoom() const { return zoom_; }
  std::int32_t FileWidth() const { return width_ * zoom_; }
  std::int32_t FileHeight() const { return height_ * zoom_; }
  bool Transparent() const { return transparent_; }
  std::span<const AnimationFrame> Frames() const { return frames_; }
  // Each frame's time on screen, in order.
  std::vector<std::uint64_t> DurationsMs() const;

  // Adds a copy of picture, shown for durationMs. When its pixels are those of the last frame, the
  // last frame shows that much longer instead, and nothing is copied: a file never needs one picture
  // twice in a row. Throws std::invalid_argument when picture is not of the frames' size or
  // durationMs is 0, and EExportError(kAnimationTooLong) when the whole would last longer than
  // kMaxDurationMs; a refused frame changes nothing.
  void Append(const TBitmap& picture, std::uint64_t durationMs);

 private:
  std::int32_t width_;
  std::int32_t height_;
  int zoom_;
  bool transparent_;
  std::vector<AnimationFrame> frames_;
  std::uint64_t totalMs_ = 0;
};

}  // namespace flipstrip
