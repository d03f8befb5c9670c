/*
 * Renders on a canvas eight times larger in each direction, premultiplied and without
 * anti-aliasing, then shrinks it by averaging each 8 x 8 block in integer arithmetic. The painter
 * is scaled before the callback, so `draw` works in output coordinates. The colour sums are
 * divided by the alpha sum rather than the subpixel count, which undoes the premultiplication.
 */
#include "supersampled_drawing.h"

#include <array>

namespace flipstrip::pictures {
namespace {

constexpr int kSubpixelsPerPixel = kSupersampling * kSupersampling;

// Averages one block of premultiplied subpixels into a straight-alpha pixel, rounding to nearest.
QRgb AverageBlock(const QImage& canvas, int left, int top) {
  // Sums stay small enough for int: at most 64 × 255 = 16320, and 16320 × 255 in `straight` is
  // about 4.2 million.
  std::array<int, 4> sums{};  // premultiplied red, green, blue, then alpha
  for (int y = top; y < top + kSupersampling; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
    for (int x = left; x < left + kSupersampling; ++x) {
      sums[0] += qRed(row[x]);
      sums[1] += qGreen(row[x]);
      sums[2] += qBlue(row[x]);
      sums[3] += qAlpha(row[x]);
    }
  }
  const int alphaSum = sums[3];
  // A block with no coverage becomes transparent black, which also avoids dividing by zero.
  if (alphaSum == 0) {
    return qRgba(0, 0, 0, 0);
  }
  const auto straight = [alphaSum](int premultipliedSum) {
    // A block half covered by opaque red: red sum 8160, alpha sum 8160, giving (8160 × 255 + 4080)
    // / 8160 = 255 red and (8160 + 32) / 64 = 128 alpha. The edge stays pure red, only less
    // opaque.
    return (premultipliedSum * 255 + alphaSum / 2) / alphaSum;
  };
  return qRgba(straight(sums[0]), straight(sums[1]), straight(sums[2]),
               (alphaSum + kSubpixelsPerPixel / 2) / kSubpixelsPerPixel);
}

}  // namespace

QImage DrawSupersampled(QSize size, const std::function<void(QPainter&)>& draw) {
  QImage canvas(size * kSupersampling, QImage::Format_ARGB32_Premultiplied);
  // Unpainted subpixels must have alpha 0 so they add nothing to a block's sums.
  canvas.fill(Qt::transparent);
  {
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.scale(kSupersampling, kSupersampling);
    draw(painter);
  }

  QImage picture(size, QImage::Format_ARGB32);
  for (int y = 0; y < size.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < size.width(); ++x) {
      row[x] = AverageBlock(canvas, x * kSupersampling, y * kSupersampling);
    }
  }
  return picture;
}

}  // namespace flipstrip::pictures
