#include "platform/qt/pixel_picture.h"

#include <QPainter>
#include <QStyle>

namespace flipstrip {

void PixelPicture::setImage(const QImage& image) {
  image_ = image;
  update();
}

QRect PixelPicture::pictureRect() const {
  return QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, image_.size(), contentsRect());
}

void PixelPicture::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (image_.isNull()) return;
  // No smoothing: the painter's scale to the screen's pixels repeats pixels, never blends them.
  QPainter painter(this);
  painter.drawImage(pictureRect(), image_);
}

}  // namespace flipstrip
