/*
 * Implements rectangle clipping, the canvas's fill, copy and blend, and the bitmap's sizing and
 * buffer reuse. ClipToBitmap and ClipCopy turn a caller's rectangles into areas that lie inside
 * the bitmaps. FillRect, CopyRect and BlendRect then walk those areas row by row through ScanLine,
 * and each keeps the Opaque() flag in step with what it wrote. SetSize builds a new buffer that
 * keeps the shared pixels. ResizeUninitialized and ReleaseIfMuchLargerThan both use
 * IsMuchLargerThan to decide whether to drop a buffer. Every resize runs CheckSize before it
 * allocates, so a refused size leaves the bitmap as it was.
 */
#include "platform/bitmap.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/exceptions.h"
#include "platform/messages.h"
#include "platform/pixel_blend.h"

namespace flipstrip {

TRect ClipToBitmap(const TRect& rect, const TBitmap& bitmap) {
  const TRect clipped = Rect(std::max(rect.Left, 0), std::max(rect.Top, 0), std::min(rect.Right, bitmap.Width()),
                             std::min(rect.Bottom, bitmap.Height()));
  // An area-less result is returned as TRect{}, so no empty result keeps stray coordinates: a rect
  // from Left 20 in a 10-wide bitmap clips to Left 20, Right 10, which becomes TRect{}.
  return clipped.IsEmpty() ? TRect{} : clipped;
}

CopyArea ClipCopy(const TRect& dest, const TBitmap& to, const TRect& sourceRect, const TBitmap& from) {
  // Without scaling, the copy covers the size both rectangles share; of that only what lies inside
  // both bitmaps, worked out in 64 bits so that no extreme coordinate overflows.
  const std::int64_t width = std::min(dest.Width(), sourceRect.Width());
  const std::int64_t height = std::min(dest.Height(), sourceRect.Height());
  if (width <= 0 || height <= 0) return {};
  // Leading columns that fall left of column 0 in either bitmap: dest.Left −3 and sourceRect.Left
  // 2 give skipX 3, so the copy starts at dest column 0 and source column 5.
  const std::int64_t skipX = std::max<std::int64_t>({0, -std::int64_t{dest.Left}, -std::int64_t{sourceRect.Left}});
  const std::int64_t skipY = std::max<std::int64_t>({0, -std::int64_t{dest.Top}, -std::int64_t{sourceRect.Top}});
  // Offset from the rectangles' left edges where the copy stops: the shared width, or where either
  // bitmap ends. Width 10, to.Width() 8 and dest.Left 2 give 6.
  const std::int64_t endX =
      std::min({width, to.Width() - std::int64_t{dest.Left}, from.Width() - std::int64_t{sourceRect.Left}});
  const std::int64_t endY =
      std::min({height, to.Height() - std::int64_t{dest.Top}, from.Height() - std::int64_t{sourceRect.Top}});
  // The skipped part reaches past the end, so nothing lies inside both bitmaps.
  if (endX <= skipX || endY <= skipY) return {};
  // Inside both bitmaps, every corner fits 32 bits.
  const auto at = [](std::int32_t corner, std::int64_t offset) { return std::int32_t(corner + offset); };
  // Both rectangles are moved by the same skip and end, which keeps them the same size.
  return {Rect(at(dest.Left, skipX), at(dest.Top, skipY), at(dest.Left, endX), at(dest.Top, endY)),
          Rect(at(sourceRect.Left, skipX), at(sourceRect.Top, skipY), at(sourceRect.Left, endX),
               at(sourceRect.Top, endY))};
}

void TCanvas::FillRect(const TRect& rect) {
  const TRect area = ClipToBitmap(rect, bitmap_);
  if (area.IsEmpty()) return;
  const TPixel pixel = PixelOf(Brush.Color);
  const auto width = std::size_t(area.Width());
  for (auto y = area.Top; y < area.Bottom; ++y) std::fill_n(bitmap_.ScanLine(y) + area.Left, width, pixel);
  // Only a fill of the whole bitmap can promise that every pixel is opaque; after a partial fill,
  // the pixels outside it may still be transparent.
  if (area == Rect(0, 0, bitmap_.Width(), bitmap_.Height())) bitmap_.SetOpaque(true);
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect) {
  const TBitmap& from = source.bitmap_;
  const CopyArea area = ClipCopy(dest, bitmap_, sourceRect, from);
  if (area.dest.IsEmpty()) return;
  const auto bytes = std::size_t(area.dest.Width()) * sizeof(TPixel);
  for (std::int32_t dy = 0; dy < area.dest.Height(); ++dy) {
    // memmove: a canvas may copy within itself.
    std::memmove(bitmap_.ScanLine(area.dest.Top + dy) + area.dest.Left,
                 from.ScanLine(area.source.Top + dy) + area.source.Left, bytes);
  }
  // Copying a transparent source over all of an opaque bitmap clears the flag. Copying an opaque
  // source over part of it keeps the flag set.
  const bool coversWhole = area.dest == Rect(0, 0, bitmap_.Width(), bitmap_.Height());
  bitmap_.SetOpaque(OpaqueAfterCopy(bitmap_.Opaque(), from.Opaque(), coversWhole));
}

void TCanvas::BlendRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect) {
  const TBitmap& from = source.bitmap_;
  // For an opaque source, blending equals copying, and CopyRect also updates the flag.
  if (from.Opaque()) return CopyRect(dest, source, sourceRect);
  const CopyArea area = ClipCopy(dest, bitmap_, sourceRect, from);
  if (area.dest.IsEmpty()) return;
  // The strides are the full bitmap widths, so BlendRows can step from row to row in both bitmaps.
  // The flag is left alone: over opaque pixels the result stays opaque.
  BlendRows(PixelRows{from.ScanLine(area.source.Top) + area.source.Left, std::size_t(from.Width()),
                      bitmap_.ScanLine(area.dest.Top) + area.dest.Left, std::size_t(bitmap_.Width()),
                      std::size_t(area.dest.Width()), std::size_t(area.dest.Height())});
}

void TBitmap::CheckSize(std::int64_t width, std::int64_t height) {
  // Negative sizes are refused first, so the division below works on positive values only.
  if (width < 0 || height < 0) throw EOutOfResources(messages::kOutOfResources);
  // Dividing instead of multiplying keeps the test itself free of overflow.
  if (width != 0 && height > std::int64_t(kMaxBytes / sizeof(TPixel)) / width)
    throw EOutOfResources(messages::kOutOfResources);
}

void TBitmap::SetSize(std::int32_t width, std::int32_t height) {
  // The same size returns at once, with no allocation and the pixels and flag untouched.
  if (width == width_ && height == height_) return;
  CheckSize(width, height);
  const std::size_t count = std::size_t(width) * std::size_t(height);
  PixelBuffer pixels(count);
  // Each new pixel is written once: the kept part of a row by the copy, the rest black.
  const auto keptWidth = std::size_t(std::min(width, width_));
  const std::int32_t keptHeight = std::min(height, height_);
  for (std::int32_t y = 0; y < height; ++y) {
    TPixel* row = pixels.data() + std::size_t(y) * std::size_t(width);
    const std::size_t kept = y < keptHeight ? keptWidth : 0;
    // ScanLine still reads the old buffer with the old width here, because pixels_ and width_ are
    // replaced only after the loop.
    if (kept > 0) std::memcpy(row, ScanLine(y), kept * sizeof(TPixel));
    std::fill(row + kept, row + width, PixelOf(clBlack));
  }
  // The members change only once the new buffer is complete.
  pixels_ = std::move(pixels);
  width_ = width;
  height_ = height;
  // The flag is set only when no old pixel was kept, because then every pixel is the opaque black
  // fill (0×0 to 4×4, for one). Otherwise the kept pixels decide, so the flag stays as it was.
  if (keptWidth == 0 || keptHeight <= 0) opaque_ = true;
}

bool TBitmap::IsMuchLargerThan(std::size_t pixels) const {
  // Both tests must hold, so a buffer of 16 MiB or less is always kept. A capacity of 8,388,608
  // pixels asked for 1,000,000 counts as much larger, because 1,000,000 < 2,097,152.
  return Capacity() * sizeof(TPixel) > kLargeBufferBytes && pixels < Capacity() / 4;
}

void TBitmap::ResizeUninitialized(std::int32_t width, std::int32_t height, std::size_t capacity) {
  CheckSize(width, height);
  // The capacity lets a staging decoder ask for more room than width × height.
  const std::size_t count = std::max(std::size_t(width) * std::size_t(height), capacity);
  // A new buffer is made only when the old one is too small or wastefully large; a kept buffer
  // keeps its old contents.
  if (count > Capacity() || IsMuchLargerThan(count)) pixels_ = PixelBuffer(count);
  width_ = width;
  height_ = height;
  opaque_ = false;
}

// The canvases are not swapped, because each one holds its own bitmap by reference.
void TBitmap::SwapPixels(TBitmap& other) noexcept {
  std::swap(width_, other.width_);
  std::swap(height_, other.height_);
  std::swap(opaque_, other.opaque_);
  pixels_.swap(other.pixels_);
}

void TBitmap::ReleaseIfMuchLargerThan(std::size_t pixels) {
  if (!IsMuchLargerThan(pixels)) return;
  // An empty bitmap counts as opaque, like a fresh one.
  pixels_ = PixelBuffer();
  width_ = 0;
  height_ = 0;
  opaque_ = true;
}

}  // namespace flipstrip
