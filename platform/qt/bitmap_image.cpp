#include "platform/qt/bitmap_image.h"

#include <cstring>

#include "platform/exceptions.h"
#include "platform/messages.h"

namespace flipstrip {

QImage ImageView(const TBitmap& bitmap) {
  if (bitmap.Width() == 0 || bitmap.Height() == 0) return QImage();
  const auto* rows = reinterpret_cast<const uchar*>(bitmap.ScanLine(0));
  return QImage(rows, bitmap.Width(), bitmap.Height(), qsizetype(bitmap.Width()) * qsizetype(sizeof(TPixel)),
                QImage::Format_RGB32);
}

void LoadBitmapFromPicture(const QString& path, TBitmap& target) {
  const QImage picture = QImage(path).convertToFormat(QImage::Format_RGB32);
  if (picture.isNull()) throw EInvalidGraphic(messages::kInvalidBitmap);
  target.ResizeUninitialized(picture.width(), picture.height());
  const auto rowBytes = std::size_t(picture.width()) * sizeof(TPixel);
  for (int y = 0; y < picture.height(); ++y) std::memcpy(target.ScanLine(y), picture.constScanLine(y), rowBytes);
}

}  // namespace flipstrip
