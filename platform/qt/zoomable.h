#pragma once

#include "platform/pixel_zoom.h"
#include "platform/qt/wheel_notches.h"

#include <QRect>

class QContextMenuEvent;
class QWheelEvent;
class QWidget;

namespace flipstrip {

// How many device pixels wide and high one picture pixel shows at a zoom factor on a screen of the
// given scale: the factor times the scale rounded to a whole number, at least 1. So every picture
// pixel is the same whole number of device pixels at every factor and every desktop scale, never
// some one and some two wide: at 1.25, 1× is one device pixel; at 1.5 and 2, two.
int DevicePixelsPerPixel(int zoom, qreal scale);

// The device pixels a part of a widget covers, and the smallest part of the widget that covers
// some device pixels: both rounded outward.
QRect DeviceCovering(const QRect& logical, qreal scale);
QRect LogicalCovering(const QRect& device, qreal scale);

// A picture area shown at a whole zoom factor, 1× to 8×, and the ways a user changes it over the
// area: Ctrl + the mouse wheel, a step per notch, and a context menu listing every factor with the
// current one checked, then, after a separator, the area's own actions (QWidget::actions()) as its
// window gave them: checkable ones and submenus too. The area says what a change means for it.
class Zoomable {
 public:
  virtual ~Zoomable() = default;

  int Zoom() const { return zoom_; }
  // DevicePixelsPerPixel at the factor, on the screen area shows on.
  int DeviceBlock(const QWidget& area) const;
  // Clamped to kMinZoom..kMaxZoom; ZoomChanged runs only when the factor changes.
  void SetZoom(int factor);

 protected:
  virtual void ZoomChanged(int from, int to) = 0;

  // For the area's wheel event: true when the wheel zoomed (Ctrl held), and the event is used.
  bool ZoomByWheel(QWheelEvent& event);
  // For the area's context menu event.
  void ZoomByMenu(QWidget& area, QContextMenuEvent& event);

 private:
  int zoom_ = kMinZoom;
  WheelNotches wheel_;
};

}  // namespace flipstrip
