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

// The position's place within its square, 0 to kCheckerSquare − 1, also left of or above the origin.
std::int64_t WithinSquare(std::int64_t coordinate) { return coordinate - SquareOf(coordinate) * kCheckerSquare; }

// One row of squares from picture column x on, the square under x light when light: runs of
// kCheckerSquare pixels, the first cut where x lies in its square.
void DrawCheckerRow(TPixel* row, std::int64_t count, std::int64_t x, bool light) {
  const TPixel colours[2] = {PixelOf(kCheckerDark), PixelOf(kCheckerLight)};
  std::int64_t run = kCheckerSquare - WithinSquare(x);
  for (std::int64_t at = 0; at < count; at += run, run = kCheckerSquare, light = !light)
    std::fill_n(row + at, std::size_t(std::min(run, count - at)), colours[light ? 1 : 0]);
}

void FillChecker(TBitmap& bitmap, const TRect& rect, std::int64_t originX, std::int64_t originY) {
  const TRect area = ClipToBitmap(rect, bitmap);
  if (area.IsEmpty()) return;
  const std::int32_t left = area.Left, top = area.Top, bottom = area.Bottom;
  const std::int64_t width = area.Width();
  const auto bytes = std::size_t(width) * sizeof(TPixel);
  // There are only two rows: one whose first square is light and one whose first square is dark.
  // Each is drawn once, where it first comes, and copied to every row after that shows it.
  const bool lightAtLeft = (SquareOf(left - originX) & 1) == 0;
  const TPixel* drawn[2] = {nullptr, nullptr};  // by whether the band's first square is light
  std::int64_t rowInSquare = WithinSquare(top - originY);
  bool evenBand = (SquareOf(top - originY) & 1) == 0;
  for (std::int32_t y = top; y < bottom; ++y) {
    TPixel* row = bitmap.ScanLine(y) + left;
    const bool light = lightAtLeft == evenBand;
    if (drawn[light])
      std::memcpy(row, drawn[light], bytes);
    else
      DrawCheckerRow(row, width, left - originX, light);
    drawn[light] = row;
    if (++rowInSquare == kCheckerSquare) {
      rowInSquare = 0;
      evenBand = !evenBand;
    }
  }
  if (area == Rect(0, 0, bitmap.Width(), bitmap.Height())) bitmap.SetOpaque(true);
}

void FillClear(TBitmap& bitmap, const TRect& rect) {
  const TRect area = ClipToBitmap(rect, bitmap);
  if (area.IsEmpty()) return;
  for (std::int32_t y = area.Top; y < area.Bottom; ++y)
    std::fill_n(bitmap.ScanLine(y) + area.Left, std::size_t(area.Width()), TPixel{0});
  bitmap.SetOpaque(false);
}

// How many rows of a frame of the given width the fill and the blend over it take at a time, so
// that what the fill wrote is still in the processor's first cache when the blend reads it back.
constexpr std::int64_t kBandBytes = 16 << 10;
std::int32_t BandRows(std::int64_t width) {
  return std::int32_t(std::max<std::int64_t>(1, kBandBytes / (width * std::int64_t(sizeof(TPixel)))));
}

// The rows [top, bottom) of a copy, cut from it.
CopyArea RowsOf(const CopyArea& copy, std::int32_t top, std::int32_t bottom) {
  const std::int32_t from = std::max(top, copy.dest.Top), to = std::min(bottom, copy.dest.Bottom);
  if (from >= to) return {};
  const std::int32_t sourceTop = copy.source.Top + (from - copy.dest.Top);
  return {Rect(copy.dest.Left, from, copy.dest.Right, to),
          Rect(copy.source.Left, sourceTop, copy.source.Right, sourceTop + (to - from))};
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

void DrawOverBackdrop(TBitmap& bitmap, const TRect& area, const TBackdrop& backdrop, const TRect& dest,
                      const TBitmap& source, const TRect& sourceRect) {
  const CopyArea copy = ClipCopy(dest, bitmap, sourceRect, source);
  TCanvas& canvas = bitmap.Canvas();
  if (source.Opaque()) {
    // The copy hides whatever it covers: where it covers the whole area, no backdrop shows.
    const TRect filled = ClipToBitmap(area, bitmap);
    const bool hidden = filled.IsEmpty() || (copy.dest.Left <= filled.Left && copy.dest.Top <= filled.Top &&
                                             copy.dest.Right >= filled.Right && copy.dest.Bottom >= filled.Bottom);
    if (!hidden) FillBackdrop(bitmap, area, backdrop);
    canvas.CopyRect(copy.dest, source.Canvas(), copy.source);
    return;
  }
  const TRect filled = ClipToBitmap(area, bitmap);
  // Rows the area does not take in get the blend alone, before and after it.
  const auto blend = [&](const CopyArea& rows) {
    if (!rows.dest.IsEmpty()) canvas.BlendRect(rows.dest, source.Canvas(), rows.source);
  };
  if (filled.IsEmpty()) return blend(copy);
  blend(RowsOf(copy, INT32_MIN, filled.Top));
  const std::int32_t band = BandRows(filled.Width());
  for (std::int32_t top = filled.Top; top < filled.Bottom; top += std::min(band, filled.Bottom - top)) {
    const std::int32_t bottom = top + std::min(band, filled.Bottom - top);
    FillBackdrop(bitmap, Rect(filled.Left, top, filled.Right, bottom), backdrop);
    blend(RowsOf(copy, top, bottom));
  }
  blend(RowsOf(copy, filled.Bottom, INT32_MAX));
}

}  // namespace flipstrip
