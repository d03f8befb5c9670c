/*
 * Reading is deferred: setPicture records the path, and decodes at once only while the label is
 * visible, otherwise at its next show.
 */
#include "platform/qt/picture_label.h"

#include <QPixmap>

#include "platform/qt/picture_reader.h"

namespace flipstrip {

void PictureLabel::setPicture(const QString& path) {
  picture_ = path;
  shown_ = false;
  if (isVisible()) ShowPicture();
}

void PictureLabel::showEvent(QShowEvent* event) {
  if (!shown_) ShowPicture();
  QLabel::showEvent(event);
}

void PictureLabel::ShowPicture() {
  setPixmap(QPixmap::fromImage(ReadPicture(picture_, "png")));
  shown_ = true;
}

}  // namespace flipstrip
