/*
 * Pixel assertions for images and widget grabs. Each returns a googletest AssertionResult, so a
 * failed EXPECT_TRUE reports the first mismatching pixel with its colours in hex. ShowsBlocksOf
 * maps a zoomed view back to picture pixels. ShowsUnblendedBlocks allows the uneven blocks a
 * fractional scale produces. ShowsWholeBlocks demands exact square blocks. Every check stops at
 * the first wrong pixel.
 */
#include "tests/gui/pixel_checks.h"

#include <QString>
#include <algorithm>
#include <utility>

namespace flipstrip::testing {

// Alpha is masked off and the digits are left-padded; for example, qRgb(0, 0, 255) gives "ff",
// which is padded to "0000ff".
std::string Hex(QRgb colour) { return QString::number(colour & 0xFFFFFF, 16).rightJustified(6, '0').toStdString(); }

::testing::AssertionResult ShowsBlocksOf(const QImage& image, const QImage& picture, int zoom, const QRect& area,
                                         const QPoint& at) {
  // QRect's right and bottom edges are inclusive, so the loops use <=.
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      // With zoom 4 and at = (8, 0), image pixel x = 1 sits at view x 9, which is picture pixel 9
      // / 4 = 2.
      const QRgb expected = picture.pixel((at.x() + x) / zoom, (at.y() + y) / zoom);
      if (image.pixel(x, y) != expected)
        return ::testing::AssertionFailure() << "pixel (" << at.x() + x << ", " << at.y() + y << ") is #"
                                             << Hex(image.pixel(x, y)) << ", expected #" << Hex(expected);
    }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ShowsUnblendedBlocks(const QPixmap& grabbed, const QImage& picture,
                                                const QList<QRgb>& drawnOver) {
  // Converting to RGB32 makes every pixel opaque, so it compares equal with the qRgb colours of
  // the picture.
  const QImage device = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
  const qreal scale = grabbed.devicePixelRatio();
  const int width = std::min(int(picture.width() * scale), device.width());
  const int height = std::min(int(picture.height() * scale), device.height());
  // The picture pixels a device pixel overlaps, each way.
  const auto covered = [scale](int device, int size) {
    // The first and last picture pixel a device pixel touches. At scale 1.5, device pixel 1 gives
    // int(0.67) = 0 and int(1.33) = 1. Device pixel 2 gives 1 and int(2 - 1e-9) = 1. The epsilon
    // keeps an exact edge from counting the next pixel, and the clamp keeps indices inside the
    // picture.
    return std::pair{std::min(int(device / scale), size - 1), std::min(int((device + 1) / scale - 1e-9), size - 1)};
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const auto [left, right] = covered(x, picture.width());
      const auto [top, bottom] = covered(y, picture.height());
      const QRgb shown = device.pixel(x, y);
      // A device pixel passes if it shows one of the up to four covered pixels' colours, or a
      // colour drawn over the picture.
      if (shown != picture.pixel(left, top) && shown != picture.pixel(right, top) && shown != picture.pixel(left, bottom) &&
          shown != picture.pixel(right, bottom) && !drawnOver.contains(shown))
        return ::testing::AssertionFailure() << "device pixel (" << x << ", " << y << ") at scale " << scale << " is #"
                                             << Hex(shown) << ", no colour of the pixels it covers";
    }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ShowsWholeBlocks(const QPixmap& grabbed, const QImage& picture, int block,
                                            const QList<QRgb>& drawnOver) {
  const QImage device = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
  const int width = std::min(picture.width() * block, device.width());
  const int height = std::min(picture.height() * block, device.height());
  // An empty grab would otherwise pass without checking anything.
  if (width == 0 || height == 0) return ::testing::AssertionFailure() << "nothing grabbed";
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // With block 3, device x 7 belongs to picture pixel 2.
      const QRgb expected = picture.pixel(x / block, y / block);
      const QRgb shown = device.pixel(x, y);
      if (shown != expected && !drawnOver.contains(shown))
        return ::testing::AssertionFailure() << "device pixel (" << x << ", " << y << ") is #" << Hex(shown)
                                             << ", not #" << Hex(expected) << " of picture pixel (" << x / block
                                             << ", " << y / block << ") in blocks of " << block;
    }
  return ::testing::AssertionSuccess();
}

qreal RequestedScale() {
  return qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
}

}  // namespace flipstrip::testing
