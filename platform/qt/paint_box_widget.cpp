#include "platform/qt/paint_box_widget.h"

#include <QContextMenuEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "platform/pixel_zoom.h"
#include "platform/qt/bitmap_image.h"

namespace flipstrip {

namespace {

// The part of rect, zoomed, inside a widget of the given size, worked out in 64 bits: a pasted size
// may put a frame's corner at the extremes of the 32-bit range.
QRect ZoomedInto(const TRect& rect, int zoom, const QSize& size) {
  const std::int64_t left = std::max<std::int64_t>(std::int64_t{rect.Left} * zoom, 0);
  const std::int64_t top = std::max<std::int64_t>(std::int64_t{rect.Top} * zoom, 0);
  const std::int64_t right = std::min<std::int64_t>(std::int64_t{rect.Right} * zoom, size.width());
  const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{rect.Bottom} * zoom, size.height());
  if (right <= left || bottom <= top) return QRect();
  return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

}  // namespace

void PaintBoxWidget::DrawFrame(const TBitmap& frame, const TRect& rect) {
  CopyRectZoomed(surface_, frame, rect, Zoom());
  const QRect drawn = ZoomedInto(rect, Zoom(), size());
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
}

void PaintBoxWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  surface_.SetSize(width(), height());
  surfaceView_ = ImageView(surface_);
  Clear();
}

void PaintBoxWidget::wheelEvent(QWheelEvent* event) {
  if (!ZoomByWheel(*event)) QWidget::wheelEvent(event);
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
