/*
 * Builds a button icon from a BMP strip of square glyphs, each as wide as the strip is tall. The
 * first glyph is the normal state and the second the disabled one, with one colour keyed out as
 * transparent.
 */
#include "platform/qt/glyph_button.h"

#include <QPixmap>

#include "platform/bitmap.h"
#include "platform/qt/bitmap_image.h"

namespace flipstrip {

namespace {

QPixmap GlyphImage(const QImage& strip, int index, QRgb transparent) {
  const int side = strip.height();
  // Glyph index starts at column index × side: with a height of 16, index 1 copies x 16 to 31.
  QImage image = strip.copy(index * side, 0, side, side).convertToFormat(QImage::Format_ARGB32);
  // Alpha is dropped before comparing, so every pixel whose RGB matches the key becomes fully
  // transparent.
  for (int y = 0; y < side; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < side; ++x)
      if (qRgb(qRed(row[x]), qGreen(row[x]), qBlue(row[x])) == transparent) row[x] = qRgba(0, 0, 0, 0);
  }
  return QPixmap::fromImage(image);
}

}  // namespace

QIcon GlyphIcon(const QImage& strip) {
  enum { kNormal, kDisabled };
  // The strip's bottom-left pixel sets the key, forced opaque so it compares equal to the qRgb
  // values built in GlyphImage.
  const QRgb transparent = strip.pixel(0, strip.height() - 1) | 0xFF000000u;
  QIcon icon;
  icon.addPixmap(GlyphImage(strip, kNormal, transparent), QIcon::Normal);
  icon.addPixmap(GlyphImage(strip, kDisabled, transparent), QIcon::Disabled);
  return icon;
}

void GlyphButton::setGlyph(const QString& path) {
  TBitmap strip;
  LoadBitmapFromPicture(path, strip);
  setIcon(GlyphIcon(ImageView(strip)));
  setIconSize(QSize(strip.Height(), strip.Height()));
  glyph_ = path;
}

}  // namespace flipstrip
