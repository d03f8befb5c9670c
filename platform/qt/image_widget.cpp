#include "platform/qt/image_widget.h"

#include <QPaintEvent>
#include <QPainter>

#include "platform/qt/bitmap_image.h"

namespace flipstrip {

void ImageWidget::setSource(const QString& path) {
  LoadBitmapFromPicture(path, picture_);
  source_ = path;
  update();
}

void ImageWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect().topLeft(), ImageView(picture_), event->rect());
}

}  // namespace flipstrip
