#pragma once

class QPainter;
class QRect;

namespace flipstrip {

// What an image control draws over its picture, never into it: the control calls it for each part
// it repaints, after the picture itself.
class ImageOverlay {
 public:
  virtual ~ImageOverlay() = default;
  // pixels: the picture pixels being repainted; zoom: the control's factor, each picture pixel a
  // zoom × zoom block of the control. The painter draws in the control's coordinates, clipped to
  // what is repainted; the overlay may leave its pen and brush changed.
  virtual void PaintOver(QPainter& painter, const QRect& pixels, int zoom) = 0;
};

}  // namespace flipstrip
