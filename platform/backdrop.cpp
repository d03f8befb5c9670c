#include "platform/backdrop.h"

#include <algorithm>
#include <cstring>

#include "platform/pixel_blend.h"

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

bool Contains(const TRect& outer, const TRect& inner) {
  return inner.IsEmpty() || (outer.Left <= inner.Left && outer.Top <= inner.Top && outer.Right >= inner.Right &&
                             outer.Bottom >= inner.Bottom);
}

// The backdrop along a row of a band of squares: the checkerboard's light square first, then its
// dark one; or a plain colour all along.
RowPattern PatternOf(const TBackdrop& backdrop) {
  const bool checker = backdrop.kind == TBackdrop::Kind::kChecker;
  const TPixel first = PixelOf(checker ? kCheckerLight : backdrop.colour);
  const TPixel second = checker ? PixelOf(kCheckerDark) : first;
  static_assert(kPatternPeriod == 2 * kCheckerSquare, "a light square and a dark one");
  TPixel period[kPatternPeriod];
  for (std::size_t x = 0; x < kPatternPeriod; ++x) period[x] = x < std::size_t(kCheckerSquare) ? first : second;
  return PatternOfPeriod(period);
}

// The source of copy over the backdrop into its dest, the checkerboard anchored at the bitmap's
// top-left corner: a band of squares at a time, each band's row starting one square further along
// the pattern than the band above it.
void BlendOverPattern(TBitmap& bitmap, const CopyArea& copy, const TBitmap& source, const TBackdrop& backdrop) {
  const RowPattern pattern = PatternOf(backdrop);
  const std::int32_t bandRows = backdrop.kind == TBackdrop::Kind::kChecker ? kCheckerSquare : copy.dest.Height();
  for (std::int32_t top = copy.dest.Top; top < copy.dest.Bottom;) {
    const std::int32_t bottom = std::min(copy.dest.Bottom, (top / bandRows + 1) * bandRows);
    const std::int32_t sourceTop = copy.source.Top + (top - copy.dest.Top);
    const std::size_t band = std::size_t(top / kCheckerSquare) % 2;
    BlendRowsOverPattern(PixelRows{source.ScanLine(sourceTop) + copy.source.Left, std::size_t(source.Width()),
                                   bitmap.ScanLine(top) + copy.dest.Left, std::size_t(bitmap.Width()),
                                   std::size_t(copy.dest.Width()), std::size_t(bottom - top)},
                         pattern, std::size_t(copy.dest.Left) + band * kCheckerSquare);
    top = bottom;
  }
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
  const TRect filled = ClipToBitmap(area, bitmap);
  TCanvas& canvas = bitmap.Canvas();
  if (source.Opaque()) {
    // The copy hides whatever it covers: where it covers the whole area, no backdrop shows.
    if (!Contains(copy.dest, filled)) FillBackdrop(bitmap, area, backdrop);
    canvas.CopyRect(copy.dest, source.Canvas(), copy.source);
    return;
  }
  if (copy.dest.IsEmpty() || !Contains(filled, copy.dest)) {
    FillBackdrop(bitmap, area, backdrop);
    canvas.BlendRect(copy.dest, source.Canvas(), copy.source);
    return;
  }
  // The copy lies inside the area, as a frame's cell does: the backdrop around it is filled, and
  // the source goes over the backdrop's pattern into the rest, which is written once. Over nothing
  // the source is itself, its straight pixels copied.
  for (const TRect& around : {Rect(filled.Left, filled.Top, filled.Right, copy.dest.Top),
                              Rect(filled.Left, copy.dest.Bottom, filled.Right, filled.Bottom),
                              Rect(filled.Left, copy.dest.Top, copy.dest.Left, copy.dest.Bottom),
                              Rect(copy.dest.Right, copy.dest.Top, filled.Right, copy.dest.Bottom)})
    if (!around.IsEmpty()) FillBackdrop(bitmap, around, backdrop);
  if (backdrop.kind == TBackdrop::Kind::kClear) return canvas.CopyRect(copy.dest, source.Canvas(), copy.source);
  BlendOverPattern(bitmap, copy, source, backdrop);
  // Every pixel of the area is opaque now, as a fill of the whole bitmap says.
  if (filled == Rect(0, 0, bitmap.Width(), bitmap.Height())) bitmap.SetOpaque(true);
}

}  // namespace flipstrip
