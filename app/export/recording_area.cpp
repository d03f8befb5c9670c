#include "app/export/recording_area.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/pixel_zoom.h"

namespace flipstrip {

RecordingArea::RecordingArea(Animation& animation, int zoom) : animation_(animation), zoom_(zoom) {
  if (zoom < kMinZoom || zoom > kMaxZoom || animation.Width() % zoom != 0 || animation.Height() % zoom != 0)
    throw std::invalid_argument("a recording area's frames are whole zoomed pixels");
}

void RecordingArea::DrawFrame(const TBitmap& frame, const TRect& rect) {
  auto zoomed = std::make_unique<TBitmap>();
  zoomed->ResizeUninitialized(animation_.Width(), animation_.Height());
  CopyRectZoomed(*zoomed, frame, rect, zoom_);
  animation_.Append(std::move(zoomed), durationMs_);
}

}  // namespace flipstrip
