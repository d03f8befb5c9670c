#pragma once

#include <cstdint>

#include "app/export/animation.h"
#include "platform/controls.h"

namespace flipstrip {

// A drawing area that keeps every frame presented on it: blown up by its zoom factor as the
// window's area shows it (CopyRectZoomed), and appended to an animation of that zoomed size, shown
// for the time set last. Unlike the window's area it is exactly one frame large, so nothing of a
// frame is cut off. Size requests change nothing: the animation's size is fixed.
class RecordingArea : public DrawingArea {
 public:
  // Throws std::invalid_argument when the animation is not of a whole number of zoomed pixels.
  RecordingArea(Animation& animation, int zoom);

  // How long each frame presented from now on shows.
  void ShowFramesFor(std::uint64_t durationMs) { durationMs_ = durationMs; }

  // Blows the frame up straight into the animation's new frame, which a large zoomed animation
  // needs: a copy of each would cost as much again. Throws what Animation::Append throws; the
  // frame is then not kept.
  void DrawFrame(const TBitmap& frame, const TRect& rect) override;
  void RequestWidth(std::int32_t) override {}
  void RequestHeight(std::int32_t) override {}

 private:
  Animation& animation_;
  int zoom_;
  std::uint64_t durationMs_ = 1;
};

}  // namespace flipstrip
