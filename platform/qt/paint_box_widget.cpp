/*
 * Frames are zoomed into blocks on a surface bitmap sized in device pixels, and only the bounds of
 * what they drew since the last clear get repainted. A change of size or screen scale remakes the
 * surface, and that, a zoom change or a differing size request clears it and emits Cleared.
 */
#include "platform/qt/paint_box_widget.h"

#include <QContextMenuEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTransform>
#include <QWheelEvent>
#include <algorithm>

#include "platform/pixel_zoom.h"
#include "platform/qt/bitmap_image.h"
#include "platform/qt/qt_rect.h"

namespace flipstrip {

void PaintBoxWidget::DrawFrame(const TBitmap& frame, const TRect& rect) {
  // A frame drawn before any resize still lands on a surface of the right size.
  FitSurface();
  const int block = DeviceBlock(*this);
  CopyRectZoomed(surface_, frame, rect, block);
  // Only the part inside the surface counts: a frame wholly off it neither grows shown_ nor asks
  // for a repaint.
  const QRect drawn = ToQRect(ZoomedInside(rect, block, surface_.Width(), surface_.Height()));
  if (drawn.isEmpty()) return;
  shown_ |= drawn;
  update(LogicalCovering(drawn, surfaceScale_));
}

void PaintBoxWidget::FitSurface() {
  const qreal scale = devicePixelRatioF();
  const QSize device = DeviceCovering(rect(), scale).size();
  // surfaceScale_ starts at 0, so the first call always makes the surface.
  if (scale == surfaceScale_ && device == QSize(surface_.Width(), surface_.Height())) return;
  surfaceScale_ = scale;
  surface_.SetSize(device.width(), device.height());
  surfaceView_ = ImageView(surface_);
  Clear();
}

void PaintBoxWidget::RequestWidth(std::int32_t width) {
  // Nothing is resized here; only a width other than the current one clears.
  if (width != this->width()) Clear();
}

void PaintBoxWidget::RequestHeight(std::int32_t height) {
  if (height != this->height()) Clear();
}

void PaintBoxWidget::Clear() {
  // Within the bounds of what shows, parts no frame drew since must look like the background too.
  surface_.Canvas().Brush.Color = palette().color(QPalette::Window).rgb() & 0xFFFFFFu;
  surface_.Canvas().FillRect(Rect(0, 0, surface_.Width(), surface_.Height()));
  shown_ = QRect();
  update();
  emit Cleared();
}

void PaintBoxWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitSurface();
}

void PaintBoxWidget::wheelEvent(QWheelEvent* event) {
  if (ZoomByWheel(*event)) return;
  // Partial turns add up in steps_; a signal goes out only once they make a whole notch.
  const int notches = steps_.Add(event->angleDelta().y());
  if (notches != 0) emit WheelTurned(notches);
  event->accept();
}

void PaintBoxWidget::contextMenuEvent(QContextMenuEvent* event) { ZoomByMenu(*this, *event); }

void PaintBoxWidget::ZoomChanged(int, int) { Clear(); }

void PaintBoxWidget::paintEvent(QPaintEvent* event) {
  // The logical rectangle is rounded out to device pixels and cut to shown_, so the parts never
  // drawn show the parent's background.
  const QRect area = DeviceCovering(event->rect(), surfaceScale_) & shown_;
  if (area.isEmpty()) return;
  QPainter painter(this);
  // In device pixels, one surface pixel to each: nothing is scaled, so nothing is blended.
  painter.setWorldTransform(QTransform::fromScale(1 / surfaceScale_, 1 / surfaceScale_));
  // The surface sits at the widget's origin, so the same rectangle serves as source and target.
  painter.drawImage(area.topLeft(), surfaceView_, area);
}

}  // namespace flipstrip
