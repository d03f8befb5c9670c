#include "platform/qt/paint_box_widget.h"

#include <QContextMenuEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "platform/pixel_zoom.h"
#include "platform/qt/bitmap_image.h"
#include "platform/qt/qt_rect.h"

namespace flipstrip {

void PaintBoxWidget::DrawFrame(const TBitmap& frame, const TRect& rect) {
  CopyRectZoomed(surface_, frame, rect, Zoom());
  const QRect drawn = ToQRect(ZoomedInside(rect, Zoom(), width(), height()));
  if (drawn.isEmpty()) return;
  shown_ |= drawn;
  update(drawn);
}

void PaintBoxWidget::RequestWidth(std::int32_t width) {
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
  surface_.SetSize(width(), height());
  surfaceView_ = ImageView(surface_);
  Clear();
}

void PaintBoxWidget::wheelEvent(QWheelEvent* event) {
  if (ZoomByWheel(*event)) return;
  const int notches = steps_.Add(event->angleDelta().y());
  if (notches != 0) emit WheelTurned(notches);
  event->accept();
}

void PaintBoxWidget::contextMenuEvent(QContextMenuEvent* event) { ZoomByMenu(*this, *event); }

void PaintBoxWidget::ZoomChanged(int, int) { Clear(); }

void PaintBoxWidget::paintEvent(QPaintEvent* event) {
  const QRect area = event->rect() & shown_;
  if (area.isEmpty()) return;
  QPainter painter(this);
  painter.drawImage(area.topLeft(), surfaceView_, area);
}

}  // namespace flipstrip
