#include "platform/qt/image_widget.h"

#include <QContextMenuEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/qt/bitmap_image.h"

namespace flipstrip {

void ImageWidget::setSource(const QString& path) {
  LoadBitmapFromPicture(path, picture_);
  source_ = path;
  update();
}

void ImageWidget::SetSizeInPixels(int width, int height) { resize(width * Zoom(), height * Zoom()); }

void ImageWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const int zoom = Zoom();
  // The picture pixels whose blocks the exposed part touches, drawn as whole blocks. The painter
  // scales without smoothing, so every pixel stays a block of its own colour.
  const QRect exposed = event->rect();
  const QPoint first(exposed.left() / zoom, exposed.top() / zoom);
  const QPoint last(exposed.right() / zoom, exposed.bottom() / zoom);
  const QRect pixels(first, last);
  painter.drawImage(QRect(pixels.topLeft() * zoom, pixels.size() * zoom), ImageView(*shown_),
                    pixels);
}

void ImageWidget::ShowBitmap(const TBitmap& bitmap) {
  shown_ = &bitmap;
  if (shown_ != &picture_) picture_.SetSize(0, 0);
  update();
}

void ImageWidget::wheelEvent(QWheelEvent* event) {
  if (!ZoomByWheel(*event)) QWidget::wheelEvent(event);
}

void ImageWidget::contextMenuEvent(QContextMenuEvent* event) { ZoomByMenu(*this, *event); }

void ImageWidget::ZoomChanged(int from, int to) {
  resize(width() / from * to, height() / from * to);
  update();
}

}  // namespace flipstrip
