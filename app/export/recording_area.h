#pragma once

#include <cstdint>

#include "app/export/animation.h"
#include "platform/controls.h"

namespace flipstrip {

// A drawing area that keeps every frame presented on it, appended to an animation of the frame's
// own size, shown for the time set last; the animation's zoom blows it up only as it is written.
// Unlike the window's area it is exactly one frame large, so nothing of a frame is cut off, and each
// presentation covers all of it. Size requests change nothing: the animation's size is fixed.
class RecordingArea : public DrawingArea {
 public:
  explicit RecordingArea(Animation& animation) : animation_(animation) {}

  // How long each frame presented from now on shows.
  void ShowFramesFor(std::uint64_t durationMs) { durationMs_ = durationMs; }

  // Keeps a copy of the frame, or shows the last one longer when they are alike (Animation::Append).
  // Throws std::invalid_argument when rect is not the whole frame, or the frame not of the
  // animation's size; the frame is then not kept.
  void DrawFrame(const TBitmap& frame, const TRect& rect) override;
  void RequestWidth(std::int32_t) override {}
  void RequestHeight(std::int32_t) override {}

 private:
  Animation& animation_;
  std::uint64_t durationMs_ = 1;
};

}  // namespace flipstrip
