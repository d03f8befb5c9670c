// The Qt controls the layouts are made of, where their behaviour is their own.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "platform/qt/glyph_button.h"
#include "tests/gui/qt_printers.h"

namespace flipstrip::testing {
namespace {

constexpr QRgb kPurple = qRgb(255, 0, 255);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kGrey = qRgb(128, 128, 128);
constexpr QRgb kTeal = qRgb(0, 128, 128);

// A 32 x 16 strip on purple: a red dot in the normal image, a grey one in the disabled image.
QImage GlyphStrip(QRgb background) {
  QImage strip(32, 16, QImage::Format_RGB32);
  strip.fill(background);
  strip.setPixel(5, 5, kRed);
  strip.setPixel(16 + 5, 5, kGrey);
  return strip;
}

QImage StateImage(const QIcon& icon, QIcon::Mode mode) {
  return icon.pixmap(QSize(16, 16), 1.0, mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(GlyphIcon, ShowsTheFirstImageNormallyAndTheSecondWhenDisabled) {
  const QIcon icon = GlyphIcon(GlyphStrip(kPurple));
  EXPECT_EQ(StateImage(icon, QIcon::Normal).pixel(5, 5), kRed);
  EXPECT_EQ(StateImage(icon, QIcon::Disabled).pixel(5, 5), kGrey);
}

TEST(GlyphIcon, TheBottomLeftPixelDecidesTheTransparentColour) {
  QImage strip = GlyphStrip(kPurple);
  strip.setPixel(0, 15, kTeal);
  strip.setPixel(9, 9, kTeal);
  const QImage normal = StateImage(GlyphIcon(strip), QIcon::Normal);
  EXPECT_EQ(qAlpha(normal.pixel(9, 9)), 0) << "the bottom-left pixel's colour is transparent everywhere";
  EXPECT_EQ(normal.pixel(1, 1), kPurple) << "purple is just a colour when it is not the bottom-left pixel's";
}

}  // namespace
}  // namespace flipstrip::testing
