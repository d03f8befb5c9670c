#include "platform/qt/image_widget.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QShowEvent>
#include <QTransform>
#include <QWindow>
#include <QWheelEvent>
#include <cmath>

#include "platform/pixel_zoom.h"
#include "platform/qt/bitmap_image.h"
#include "platform/qt/image_overlay.h"
#include "platform/qt/qt_rect.h"

namespace flipstrip {

namespace {

// The picture pixels whose blocks some device pixels touch, block device pixels to a picture pixel.
QRect PixelsUnder(const QRect& device, int block) {
  return QRect(QPoint(device.left() / block, device.top() / block), QPoint(device.right() / block, device.bottom() / block));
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
  pixels_ = QSize(picture_.Width(), picture_.Height());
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

void ImageWidget::SetSizeInPixels(int width, int height) {
  pixels_ = QSize(width, height);
  FitSize();
}

void ImageWidget::FitSize() {
  const int block = DeviceBlock(*this);
  resize(LogicalCovering(QRect(0, 0, pixels_.width() * block, pixels_.height() * block), devicePixelRatioF()).size());
}

void ImageWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Sized for the scale of the screen it now shows on, and for any it moves to.
  FitSize();
  if (QWindow* window = this->window()->windowHandle(); window != nullptr && window != followedWindow_) {
    followedWindow_ = window;
    connect(window, &QWindow::screenChanged, this, [this] {
      FitSize();
      update();
    });
  }
}

void ImageWidget::SetOverlay(ImageOverlay* overlay) {
  overlay_ = overlay;
  update();
}

QRect ImageWidget::DeviceBlocks(const TRect& pixels) const {
  const QRect device = DeviceCovering(rect(), devicePixelRatioF());
  return ToQRect(ZoomedInside(pixels, DeviceBlock(*this), device.width(), device.height()));
}

void ImageWidget::UpdatePixels(const TRect& pixels) {
  const QRect blocks = DeviceBlocks(pixels);
  if (!blocks.isEmpty()) update(LogicalCovering(blocks, devicePixelRatioF()));
}

void ImageWidget::UpdateEdges(const TRect& pixels) {
  const QRect blocks = DeviceBlocks(pixels);
  if (blocks.isEmpty()) return;
  const qreal scale = devicePixelRatioF();
  // The frame one device pixel wide just inside the edges, and the blocks it stands on.
  update(LogicalCovering(QRect(blocks.left(), blocks.top(), blocks.width(), 1), scale));
  update(LogicalCovering(QRect(blocks.left(), blocks.bottom(), blocks.width(), 1), scale));
  update(LogicalCovering(QRect(blocks.left(), blocks.top(), 1, blocks.height()), scale));
  update(LogicalCovering(QRect(blocks.right(), blocks.top(), 1, blocks.height()), scale));
}

void ImageWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // In device pixels, each picture pixel a whole block of them: the painter repeats pixels without
  // smoothing and never lands a block's edge inside a device pixel, so every pixel stays a block of
  // its own colour at every desktop scale.
  const qreal scale = devicePixelRatioF();
  painter.setWorldTransform(QTransform::fromScale(1 / scale, 1 / scale));
  const int block = DeviceBlock(*this);
  const QRect blocks(0, 0, shown_->Width() * block, shown_->Height() * block);
  // Part by part, so two small parts far apart cost no more than themselves. Each is drawn as the
  // whole blocks of the picture pixels it touches.
  const QRegion& region = event->region();
  for (const QRect& logical : region) {
    const QRect part = DeviceCovering(logical, scale);
    // One rectangle at a time is what the painter clips fastest to.
    if (region.rectCount() > 1) painter.setClipRect(part);
    const QRect pixels = PixelsUnder(part, block);
    QRect from;
    const QImage picture = PixelsOver(pixels, from);
    const QRect inside = pixels & QRect(0, 0, shown_->Width(), shown_->Height());
    if (!inside.isEmpty()) painter.drawImage(QRect(inside.topLeft() * block, inside.size() * block), picture, from);
    // Beyond the picture, as while the control is being sized to a new one, its background.
    if (!blocks.contains(part))
      for (const QRect& beyond : QRegion(part) - blocks) painter.fillRect(beyond, palette().window());
    if (overlay_ != nullptr) overlay_->PaintOver(painter, pixels, block);
  }
}

void ImageWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  const QPointF at = event->position() * devicePixelRatioF() / DeviceBlock(*this);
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

void ImageWidget::ZoomChanged(int, int) {
  FitSize();
  update();
}

}  // namespace flipstrip
