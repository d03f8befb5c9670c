#pragma once

#include <QString>
#include <QWidget>

#include "platform/backdrop.h"
#include "platform/bitmap.h"
#include "platform/qt/zoomable.h"
#include "platform/rect.h"

namespace flipstrip {

class ImageOverlay;

// An image control: a picture of its own, a TBitmap so that the program's canvases can copy from
// and onto it, shown at the control's top-left corner. The layout names the picture it starts with.
// It may show another bitmap instead, which its owner keeps. After changing the shown pixels, call
// update() to have them shown. Transparent pixels show a backdrop, black unless told otherwise,
// anchored at the picture's top-left corner and zoomed with it. An overlay may draw over the
// picture; a left click reports the picture pixel it hit, at any zoom.
class ImageWidget : public QWidget, public Zoomable {
  Q_OBJECT
  Q_PROPERTY(QString source READ source WRITE setSource)

 public:
  explicit ImageWidget(QWidget* parent = nullptr);

  TBitmap& Picture() { return picture_; }
  const TBitmap& Picture() const { return picture_; }

  // From now on shows bitmap, which the caller keeps for as long as the control lives; the control's
  // own picture is given up.
  void ShowBitmap(const TBitmap& bitmap);
  // The bitmap on screen: the control's own picture unless it was given another.
  const TBitmap& Shown() const { return *shown_; }
  // What transparent pixels show from now on.
  void SetBackdrop(const TBackdrop& backdrop);
  // Sizes the control to width × height picture pixels, each shown as a block of DeviceBlock()
  // device pixels each way; it keeps that size through later zooms and desktop scales.
  void SetSizeInPixels(int width, int height);

  // From now on overlay draws over the picture; the caller keeps it for as long as the control
  // lives, or gives nullptr for none.
  void SetOverlay(ImageOverlay* overlay);
  // Has the control repaint the blocks of a rectangle of picture pixels, and whatever an overlay
  // draws over them.
  void UpdatePixels(const TRect& pixels);
  // Has the control repaint only along the four edges of a rectangle of picture pixels, where an
  // overlay draws a frame one device pixel wide just inside them: the blocks there, and the frame.
  void UpdateEdges(const TRect& pixels);

  QString source() const { return source_; }
  // Loads the picture, a BMP file or resource; throws EInvalidGraphic when there is none.
  void setSource(const QString& path);

 signals:
  // A left button went down over picture pixel (x, y).
  void PixelClicked(int x, int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // The control grows or shrinks with the factor, so a scroll box around it follows.
  void ZoomChanged(int from, int to) override;

 private:
  // Sizes the control to its picture pixels at the factor and the screen's scale.
  void FitSize();
  // Where a rectangle of picture pixels stands on the control, in device pixels.
  QRect DeviceBlocks(const TRect& pixels) const;
  // The picture's pixels to draw for a part of it: its own when they show as they are (an opaque
  // picture), else the part drawn over the backdrop, black included, into a buffer kept for the
  // next paint: straight pixels show only once premultiplied.
  QImage PixelsOver(const QRect& pixels, QRect& from);

  TBitmap picture_;
  const TBitmap* shown_ = &picture_;
  ImageOverlay* overlay_ = nullptr;
  TBackdrop backdrop_;
  TBitmap composed_;
  QString source_;
  QSize pixels_;                       // the size asked for, in picture pixels
  QWindow* followedWindow_ = nullptr;  // whose screen changes resize the control
};

}  // namespace flipstrip
