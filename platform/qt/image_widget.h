#pragma once

#include <QString>
#include <QWidget>

#include "platform/bitmap.h"
#include "platform/qt/zoomable.h"

namespace flipstrip {

// An image control: a picture of its own, a TBitmap so that the program's canvases can copy from
// and onto it, shown at the control's top-left corner. The layout names the picture it starts with.
// It may show another bitmap instead, which its owner keeps. After changing the shown pixels, call
// update() to have them shown.
class ImageWidget : public QWidget, public Zoomable {
  Q_OBJECT
  Q_PROPERTY(QString source READ source WRITE setSource)

 public:
  using QWidget::QWidget;

  TBitmap& Picture() { return picture_; }
  const TBitmap& Picture() const { return picture_; }

  // From now on shows bitmap, which the caller keeps for as long as the control lives; the control's
  // own picture is given up.
  void ShowBitmap(const TBitmap& bitmap);
  // The bitmap on screen: the control's own picture unless it was given another.
  const TBitmap& Shown() const { return *shown_; }
  // Sizes the control to width × height picture pixels, each shown as a block of the zoom's size.
  void SetSizeInPixels(int width, int height);

  QString source() const { return source_; }
  // Loads the picture, a BMP file or resource; throws EInvalidGraphic when there is none.
  void setSource(const QString& path);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // The control grows or shrinks with the factor, so a scroll box around it follows.
  void ZoomChanged(int from, int to) override;

 private:
  TBitmap picture_;
  const TBitmap* shown_ = &picture_;
  QString source_;
};

}  // namespace flipstrip
