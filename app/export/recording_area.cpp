#include "app/export/recording_area.h"

#include <stdexcept>

#include "platform/pixel_zoom.h"

namespace flipstrip {

RecordingArea::RecordingArea(Animation& animation, int zoom) : animation_(animation), zoom_(zoom) {
  if (zoom < kMinZoom || zoom > kMaxZoom || animation.Width() % zoom != 0 || animation.Height() % zoom != 0)
    throw std::invalid_argument("a recording area's frames are whole zoomed pixels");
  zoomed_.SetSize(animation.Width(), animation.Height());
}

void RecordingArea::DrawFrame(const TBitmap& frame, const TRect& rect) {
  CopyRectZoomed(zoomed_, frame, rect, zoom_);
  animation_.Append(zoomed_, durationMs_);
}

}  // namespace flipstrip
