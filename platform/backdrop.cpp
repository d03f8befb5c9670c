#include "platform/backdrop.h"

#include <algorithm>
#include <cstring>

namespace flipstrip {

namespace {

// Floor division, so that a square straddling a negative coordinate is told apart from its
// neighbour as it would be at a positive one.
std::int64_t SquareOf(std::int64_t coordinate) {
  return coordinate >= 0 ? coordinate / kCheckerSquare : -((-coordinate + kCheckerSquare - 1) / kCheckerSquare);
}

void FillChecker(TBitmap& bitmap, const TRect& rect, std::int64_t originX, std::int64_t originY) {
  const std::int64_t left = std::max<std::int64_t>(rect.Left, 0);
  const std::int64_t top = std::max<std::int64_t>(rect.Top, 0);
  const std::int64_t right = std::min<std::int64_t>(rect.Right, bitmap.Width());
  const std::int64_t bottom = std::min<std::int64_t>(rect.Bottom, bitmap.Height());
  if (right <= left || bottom <= top) return;
  const TBackdrop checker = TBackdrop::Checker();
  const auto bytes = std::size_t(right - left) * sizeof(TPixel);
  for (std::int64_t y = top; y < bottom; ++y) {
    TPixel* row = bitmap.ScanLine(std::int32_t(y)) + left;
    // Every row of a band of squares is the same: the band's first row is drawn, the rest copied.
    if (y != top && SquareOf(y - originY) == SquareOf(y - 1 - originY)) {
      std::memcpy(row, bitmap.ScanLine(std::int32_t(y - 1)) + left, bytes);
      continue;
    }
    for (std::int64_t x = left; x < right;) {
      const std::int64_t end = std::min(right, (SquareOf(x - originX) + 1) * kCheckerSquare + originX);
      std::fill(row + (x - left), row + (end - left), BackdropPixelAt(checker, x - originX, y - originY));
      x = end;
    }
  }
  if (left == 0 && top == 0 && right == bitmap.Width() && bottom == bitmap.Height()) bitmap.SetOpaque(true);
}

void FillClear(TBitmap& bitmap, const TRect& rect) {
  const std::int64_t left = std::max<std::int64_t>(rect.Left, 0);
  const std::int64_t top = std::max<std::int64_t>(rect.Top, 0);
  const std::int64_t right = std::min<std::int64_t>(rect.Right, bitmap.Width());
  const std::int64_t bottom = std::min<std::int64_t>(rect.Bottom, bitmap.Height());
  if (right <= left || bottom <= top) return;
  for (std::int64_t y = top; y < bottom; ++y)
    std::fill_n(bitmap.ScanLine(std::int32_t(y)) + left, std::size_t(right - left), TPixel{0});
  bitmap.SetOpaque(false);
}

}  // namespace

TPixel BackdropPixelAt(const TBackdrop& backdrop, std::int64_t x, std::int64_t y) {
  switch (backdrop.kind) {
    case TBackdrop::Kind::kColour:
      return PixelOf(backdrop.colour);
    case TBackdrop::Kind::kChecker:
      return PixelOf(((SquareOf(x) + SquareOf(y)) & 1) == 0 ? kCheckerLight : kCheckerDark);
    case TBackdrop::Kind::kClear:
      break;
  }
  return 0;
}

void FillBackdrop(TBitmap& bitmap, const TRect& rect, const TBackdrop& backdrop, std::int64_t originX,
                  std::int64_t originY) {
  switch (backdrop.kind) {
    case TBackdrop::Kind::kColour: {
      TCanvas& canvas = bitmap.Canvas();
      const TColor brush = canvas.Brush.Color;
      canvas.Brush.Color = backdrop.colour;
      canvas.FillRect(rect);
      canvas.Brush.Color = brush;
      break;
    }
    case TBackdrop::Kind::kChecker:
      FillChecker(bitmap, rect, originX, originY);
      break;
    case TBackdrop::Kind::kClear:
      FillClear(bitmap, rect);
      break;
  }
}

}  // namespace flipstrip
