#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>

#include "platform/controls.h"
#include "platform/bitmap.h"
#include "platform/qt/wheel_notches.h"
#include "platform/qt/zoomable.h"
#include "platform/rect.h"

namespace flipstrip {

// The tick's drawing area. It paints nothing of its own: what shows is only what frames drew since
// the area was last cleared, and elsewhere its parent's background. Qt lets a widget paint only in
// its paint event, so a frame is copied into a surface of the widget's size in device pixels and
// that rectangle is repainted from it, pixel for pixel. The surface is made when the widget gets
// its size, which the layout fixes, or a screen of another scale, so drawing a frame allocates
// nothing, at any zoom: a frame shows with every pixel a block of DeviceBlock() device pixels each
// way, from the area's top-left corner, cut off at its edges. The mouse wheel without Ctrl (which zooms)
// is reported in whole notches, for stepping through what the area shows.
class PaintBoxWidget : public QWidget, public DrawingArea, public Zoomable {
  Q_OBJECT

 public:
  using QWidget::QWidget;

  void DrawFrame(const TBitmap& frame, const TRect& rect) override;
  void RequestWidth(std::int32_t width) override;
  void RequestHeight(std::int32_t height) override;
  // Forgets what was shown, so the background shows again, as a size request that differs does.
  void Clear();

 signals:
  // The wheel turned by whole notches without Ctrl; positive away from the user.
  void WheelTurned(int notches);
  // The area forgot what it showed (a new size or zoom): it shows no frame now.
  void Cleared();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // A new factor empties the area, as a new size does; the next frame shows at it.
  void ZoomChanged(int from, int to) override;

 private:
  // Makes the surface anew for the widget's size and scale, when either differs from the surface's.
  void FitSurface();

  TBitmap surface_;
  QImage surfaceView_;  // surface_'s pixels, made with it
  qreal surfaceScale_ = 0;
  QRect shown_;         // bounds of what frames drew since the last clear, in device pixels
  WheelNotches steps_;
};

}  // namespace flipstrip
