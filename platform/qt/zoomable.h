#pragma once

#include "platform/pixel_zoom.h"
#include "platform/qt/wheel_notches.h"

class QContextMenuEvent;
class QWheelEvent;
class QWidget;

namespace flipstrip {

// A picture area shown at a whole zoom factor, 1× to 8×, and the ways a user changes it over the
// area: Ctrl + the mouse wheel, a step per notch, and a context menu listing every factor with the
// current one checked, then, after a separator, the area's own actions (QWidget::actions()) as its
// window gave them: checkable ones and submenus too. The area says what a change means for it.
class Zoomable {
 public:
  virtual ~Zoomable() = default;

  int Zoom() const { return zoom_; }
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
