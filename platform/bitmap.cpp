#include "platform/bitmap.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/exceptions.h"
#include "platform/messages.h"
#include "platform/pixel_blend.h"

namespace flipstrip {

namespace {

// The part of rect that lies inside a bitmap of the given size, in 64 bits so that no extreme
// coordinate overflows.
struct Span {
  std::int64_t left, top, right, bottom;
  bool IsEmpty() const { return right <= left || bottom <= top; }
};

Span ClipToBitmap(const TRect& rect, const TBitmap& bitmap) {
  return Span{std::max<std::int64_t>(rect.Left, 0), std::max<std::int64_t>(rect.Top, 0),
              std::min<std::int64_t>(rect.Right, bitmap.Width()),
              std::min<std::int64_t>(rect.Bottom, bitmap.Height())};
}

// Where a copy of sourceRect onto dest lands: without scaling it covers the size both rectangles
// share, and of that only what lies inside both bitmaps.
struct Overlap {
  std::int64_t skipX, skipY;  // from the rectangles' corners to the first pixel inside both bitmaps
  std::int64_t endX, endY;    // and past the last
  bool IsEmpty() const { return endX <= skipX || endY <= skipY; }
};

Overlap OverlapOf(const TRect& dest, const TBitmap& to, const TRect& sourceRect, const TBitmap& from) {
  const std::int64_t width = std::min(dest.Width(), sourceRect.Width());
  const std::int64_t height = std::min(dest.Height(), sourceRect.Height());
  if (width <= 0 || height <= 0) return Overlap{0, 0, 0, 0};
  return Overlap{
      std::max<std::int64_t>({0, -std::int64_t{dest.Left}, -std::int64_t{sourceRect.Left}}),
      std::max<std::int64_t>({0, -std::int64_t{dest.Top}, -std::int64_t{sourceRect.Top}}),
      std::min({width, to.Width() - std::int64_t{dest.Left}, from.Width() - std::int64_t{sourceRect.Left}}),
      std::min({height, to.Height() - std::int64_t{dest.Top}, from.Height() - std::int64_t{sourceRect.Top}})};
}

bool CoversWhole(const Overlap& overlap, const TRect& dest, const TBitmap& to) {
  return dest.Left + overlap.skipX == 0 && dest.Top + overlap.skipY == 0 &&
         dest.Left + overlap.endX == to.Width() && dest.Top + overlap.endY == to.Height();
}

}  // namespace

void TCanvas::FillRect(const TRect& rect) {
  const Span area = ClipToBitmap(rect, bitmap_);
  if (area.IsEmpty()) return;
  const TPixel pixel = PixelOf(Brush.Color);
  const auto width = std::size_t(area.right - area.left);
  for (auto y = area.top; y < area.bottom; ++y)
    std::fill_n(bitmap_.ScanLine(std::int32_t(y)) + area.left, width, pixel);
  if (area.left == 0 && area.top == 0 && area.right == bitmap_.Width() && area.bottom == bitmap_.Height())
    bitmap_.SetOpaque(true);
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect) {
  const TBitmap& from = source.bitmap_;
  const Overlap overlap = OverlapOf(dest, bitmap_, sourceRect, from);
  if (overlap.IsEmpty()) return;
  const auto bytes = std::size_t(overlap.endX - overlap.skipX) * sizeof(TPixel);
  for (auto dy = overlap.skipY; dy < overlap.endY; ++dy) {
    const TPixel* in = from.ScanLine(std::int32_t(sourceRect.Top + dy)) + (sourceRect.Left + overlap.skipX);
    TPixel* out = bitmap_.ScanLine(std::int32_t(dest.Top + dy)) + (dest.Left + overlap.skipX);
    // memmove: a canvas may copy within itself.
    std::memmove(out, in, bytes);
  }
  bitmap_.SetOpaque(OpaqueAfterCopy(bitmap_.Opaque(), from.Opaque(), CoversWhole(overlap, dest, bitmap_)));
}

void TCanvas::BlendRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect) {
  const TBitmap& from = source.bitmap_;
  if (from.Opaque()) return CopyRect(dest, source, sourceRect);
  const Overlap overlap = OverlapOf(dest, bitmap_, sourceRect, from);
  if (overlap.IsEmpty()) return;
  BlendRows(PixelRows{from.ScanLine(std::int32_t(sourceRect.Top + overlap.skipY)) + (sourceRect.Left + overlap.skipX),
                      std::size_t(from.Width()),
                      bitmap_.ScanLine(std::int32_t(dest.Top + overlap.skipY)) + (dest.Left + overlap.skipX),
                      std::size_t(bitmap_.Width()), std::size_t(overlap.endX - overlap.skipX),
                      std::size_t(overlap.endY - overlap.skipY)});
}

void TBitmap::CheckSize(std::int64_t width, std::int64_t height) {
  if (width < 0 || height < 0) throw EOutOfResources(messages::kOutOfResources);
  // Dividing instead of multiplying keeps the test itself free of overflow.
  if (width != 0 && height > std::int64_t(kMaxBytes / sizeof(TPixel)) / width)
    throw EOutOfResources(messages::kOutOfResources);
}

void TBitmap::SetSize(std::int32_t width, std::int32_t height) {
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
    if (kept > 0) std::memcpy(row, ScanLine(y), kept * sizeof(TPixel));
    std::fill(row + kept, row + width, PixelOf(clBlack));
  }
  pixels_ = std::move(pixels);
  width_ = width;
  height_ = height;
  if (keptWidth == 0 || keptHeight <= 0) opaque_ = true;
}

bool TBitmap::IsMuchLargerThan(std::size_t pixels) const {
  return Capacity() * sizeof(TPixel) > kLargeBufferBytes && pixels < Capacity() / 4;
}

void TBitmap::ResizeUninitialized(std::int32_t width, std::int32_t height) {
  CheckSize(width, height);
  const std::size_t count = std::size_t(width) * std::size_t(height);
  if (count > Capacity() || IsMuchLargerThan(count)) pixels_ = PixelBuffer(count);
  width_ = width;
  height_ = height;
  opaque_ = false;
}

void TBitmap::SwapPixels(TBitmap& other) noexcept {
  std::swap(width_, other.width_);
  std::swap(height_, other.height_);
  std::swap(opaque_, other.opaque_);
  pixels_.swap(other.pixels_);
}

void TBitmap::ReleaseIfMuchLargerThan(std::size_t pixels) {
  if (!IsMuchLargerThan(pixels)) return;
  pixels_ = PixelBuffer();
  width_ = 0;
  height_ = 0;
  opaque_ = true;
}

}  // namespace flipstrip
