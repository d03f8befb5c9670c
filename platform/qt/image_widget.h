#pragma once

#include <QString>
#include <QWidget>

#include "platform/bitmap.h"

namespace flipstrip {

// An image control: a picture of its own, a TBitmap so that the program's canvases can copy from
// and onto it, shown at the control's top-left corner. The layout names the picture it starts with.
// After changing the picture's pixels, call update() to have them shown.
class ImageWidget : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString source READ source WRITE setSource)

 public:
  using QWidget::QWidget;

  TBitmap& Picture() { return picture_; }
  const TBitmap& Picture() const { return picture_; }

  QString source() const { return source_; }
  // Loads the picture, a BMP file or resource; throws EInvalidGraphic when there is none.
  void setSource(const QString& path);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TBitmap picture_;
  QString source_;
};

}  // namespace flipstrip
