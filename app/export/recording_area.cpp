/*
 * Appends each whole presented frame to the animation for the duration set last.
 */
#include "app/export/recording_area.h"

#include <stdexcept>

namespace flipstrip {

void RecordingArea::DrawFrame(const TBitmap& frame, const TRect& rect) {
  // Checked first, so a refused rect keeps nothing.
  if (rect != Rect(0, 0, frame.Width(), frame.Height()))
    throw std::invalid_argument("a recording area is shown whole frames");
  animation_.Append(frame, durationMs_);
}

}  // namespace flipstrip
