#pragma once

#include <QFrame>
#include <QImage>

namespace flipstrip {

// A framed box showing a picture at its own size, centred. Unlike a label, which smooths a picture
// whose scale differs from the screen's, it draws every pixel as a block of its own colour at any
// desktop scale factor.
class PixelPicture : public QFrame {
  Q_OBJECT

 public:
  using QFrame::QFrame;

  const QImage& image() const { return image_; }
  void setImage(const QImage& image);
  void clear() { setImage(QImage()); }
  // Where the picture shows, inside the frame.
  QRect pictureRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
};

}  // namespace flipstrip
