#include "platform/qt/image_widget.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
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

ImageWidget::ImageWidget(QWidget* parent) : QWidget(parent) {
  // It paints every pixel of itself, so nothing behind it is painted first: a repaint of two cells
  // costs the two cells only.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageWidget::setSource(const QString& path) {
  LoadBitmapFromPicture(path, picture_);
  source_ = path;
  update();
}

void ImageWidget::SetBackdrop(const TBackdrop& backdrop) {
  backdrop_ = backdrop;
  update();
}

QImage ImageWidget::PixelsOver(const QRect& pixels, QRect& from) {
  const QImage picture = ImageView(*shown_);
  from = pixels & picture.rect();
  if (shown_->Opaque() || from.isEmpty()) return picture;
  composed_.ResizeUninitialized(from.width(), from.height());
  const TRect whole = Rect(0, 0, from.width(), from.height());
  FillBackdrop(composed_, whole, backdrop_, -from.left(), -from.top());
  composed_.Canvas().BlendRect(whole, shown_->Canvas(),
                               Rect(from.left(), from.top(), from.right() + 1, from.bottom() + 1));
  from.moveTopLeft(QPoint(0, 0));
  return ImageView(composed_);
}

void ImageWidget::SetSizeInPixels(int width, int height) { resize(width * Zoom(), height * Zoom()); }

void ImageWidget::SetOverlay(ImageOverlay* overlay) {
  overlay_ = overlay;
  update();
}

int ImageWidget::EdgeMargin() const {
  // At a desktop scale that is no whole number, a device pixel on an edge stands partly outside
  // the edge's blocks: a pixel more on each side takes it in.
  const qreal scale = devicePixelRatioF();
  return scale == qreal(int(scale)) ? 0 : 1;
}

void ImageWidget::UpdatePixels(const TRect& pixels) {
  const QRect blocks = ToQRect(ZoomedInside(pixels, Zoom(), width(), height()));
  if (blocks.isEmpty()) return;
  const int margin = EdgeMargin();
  update(blocks.adjusted(-margin, -margin, margin, margin));
}

void ImageWidget::UpdateEdges(const TRect& pixels) {
  const QRect blocks = ToQRect(ZoomedInside(pixels, Zoom(), width(), height()));
  if (blocks.isEmpty()) return;
  const int margin = EdgeMargin();
  const QRect outer = blocks.adjusted(-margin, -margin, margin, margin);
  const int band = 1 + 2 * margin;
  update(QRect(outer.left(), outer.top(), outer.width(), band));
  update(QRect(outer.left(), outer.bottom() + 1 - band, outer.width(), band));
  update(QRect(outer.left(), outer.top(), band, outer.height()));
  update(QRect(outer.right() + 1 - band, outer.top(), band, outer.height()));
}

void ImageWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const int zoom = Zoom();
  // Part by part, so two small parts far apart cost no more than themselves. Each is drawn as the
  // whole blocks of the picture pixels it touches; the painter scales without smoothing, so every
  // pixel stays a block of its own colour.
  const QRect blocks(0, 0, shown_->Width() * zoom, shown_->Height() * zoom);
  const QRegion& region = event->region();
  for (const QRect& part : region) {
    // One rectangle at a time is what the painter clips fastest to.
    if (region.rectCount() > 1) painter.setClipRect(part);
    const QRect pixels = PixelsUnder(part, zoom);
    QRect from;
    const QImage picture = PixelsOver(pixels, from);
    const QRect inside = pixels & QRect(0, 0, shown_->Width(), shown_->Height());
    if (!inside.isEmpty()) painter.drawImage(QRect(inside.topLeft() * zoom, inside.size() * zoom), picture, from);
    // Beyond the picture, as while the control is being sized to a new one, its background.
    if (!blocks.contains(part))
      for (const QRect& beyond : QRegion(part) - blocks) painter.fillRect(beyond, palette().window());
    if (overlay_ != nullptr) overlay_->PaintOver(painter, pixels, zoom);
  }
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
