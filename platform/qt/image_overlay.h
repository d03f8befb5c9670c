#pragma once

class QPainter;
class QRect;

namespace flipstrip {

// What an image control draws over its picture, never into it: the control calls it for each part
// it repaints, after the picture itself.
class ImageOverlay {
 public:
  virtual ~ImageOverlay() = default;
  // pixels: the picture pixels being repainted; block: each picture pixel a block × block square of
  // device pixels. The painter draws in the control's device pixels, clipped to what is repainted;
  // the overlay may leave its pen and brush changed.
  virtual void PaintOver(QPainter& painter, const QRect& pixels, int block) = 0;
};

}  // namespace flipstrip
