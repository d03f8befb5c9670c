/*
 * Bridges TBitmap and QImage: a view over the bitmap's rows without a copy, and BMP loading from a
 * Qt path through the program's own decoder.
 */
#include "platform/qt/bitmap_image.h"

#include <QByteArray>
#include <QFile>
#include <cstdint>
#include <span>

#include "platform/bmp/bmp_reader.h"
#include "platform/exceptions.h"
#include "platform/messages.h"

namespace flipstrip {

QImage ImageView(const TBitmap& bitmap) {
  // Returning early means ScanLine(0) is never asked of an empty bitmap.
  if (bitmap.Width() == 0 || bitmap.Height() == 0) return QImage();
  const auto* rows = reinterpret_cast<const uchar*>(bitmap.ScanLine(0));
  // The QImage reads rows from ScanLine(0) onward, one every width × sizeof(TPixel) bytes.
  return QImage(rows, bitmap.Width(), bitmap.Height(), qsizetype(bitmap.Width()) * qsizetype(sizeof(TPixel)),
                QImage::Format_RGB32);
}

void LoadBitmapFromPicture(const QString& path, TBitmap& target) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw EInvalidGraphic(messages::kInvalidBitmap);
  const QByteArray bytes = file.readAll();
  // Decoded into a separate bitmap and swapped in only afterwards, so a throw from DecodeBmp
  // leaves target untouched.
  TBitmap decoded;
  DecodeBmp(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())), decoded);
  target.SwapPixels(decoded);
}

}  // namespace flipstrip
