#pragma once

#include <QLabel>
#include <QWidget>

#include "platform/bitmap.h"

namespace flipstrip {

// The preview column of the picture open dialog: the picture, shown pixel for pixel when it fits in
// kSide x kSide and otherwise shrunk to fit by averaging, and its size in pixels; empty for anything
// our reader does not open.
class PicturePreview : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSide = 200;

  explicit PicturePreview(QWidget* parent = nullptr);

  void ShowFile(const QString& path);
  QString SizeText() const { return size_.text(); }
  QPixmap Picture() const { return picture_.pixmap(); }

 private:
  QLabel picture_;
  QLabel size_;
  TBitmap decoded_;  // kept, so browsing reuses one buffer
  TBitmap scratch_;
};

}  // namespace flipstrip
