#include "platform/qt/image_widget.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "platform/pixel_zoom.h"
#include "platform/qt/bitmap_image.h"
#include "platform/qt/image_overlay.h"
#include "platform/qt/qt_rect.h"

namespace flipstrip {

namespace {

// The picture pixels whose blocks a part of the control touches.
QRect PixelsUnder(const QRect& area, int zoom) {
  return QRect(QPoint(area.left() / zoom, area.top() / zoom), QPoint(area.right() / zoom, area.bottom() / zoom));
}

}  // namespace

void ImageWidget::setSource(const QString& path) {
  LoadBitmapFromPicture(path, picture_);
  source_ = path;
  update();
}

void ImageWidget::SetSizeInPixels(int width, int height) { resize(width * Zoom(), height * Zoom()); }

void ImageWidget::SetOverlay(ImageOverlay* overlay) {
  overlay_ = overlay;
  update();
}

void ImageWidget::UpdatePixels(const TRect& pixels) {
  const QRect blocks = ToQRect(ZoomedInside(pixels, Zoom(), width(), height()));
  if (blocks.isEmpty()) return;
  // A pixel more on each side: on a scaled desktop an edge's device pixel may stand half outside.
  update(blocks.adjusted(-1, -1, 1, 1));
}

void ImageWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const int zoom = Zoom();
  const QImage picture = ImageView(*shown_);
  // Part by part, so two small parts far apart cost no more than themselves. Each is drawn as the
  // whole blocks of the picture pixels it touches; the painter scales without smoothing, so every
  // pixel stays a block of its own colour.
  for (const QRect& part : event->region()) {
    const QRect pixels = PixelsUnder(part, zoom);
    painter.drawImage(QRect(pixels.topLeft() * zoom, pixels.size() * zoom), picture, pixels);
  }
  if (overlay_ == nullptr) return;
  for (const QRect& part : event->region()) overlay_->PaintOver(painter, PixelsUnder(part, zoom), zoom);
}

void ImageWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  const QPointF at = event->position() / Zoom();
  emit PixelClicked(int(std::floor(at.x())), int(std::floor(at.y())));
  event->accept();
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
