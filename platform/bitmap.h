#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/pixel_buffer.h"
#include "platform/rect.h"

namespace flipstrip {

// A colour as 0x00RRGGBB.
using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;

inline constexpr TPixel PixelOf(TColor color) { return 0xFF000000u | (color & 0xFFFFFFu); }

class TBitmap;

struct TBrush {
  TColor Color = clWhite;
};

// Drawing on a bitmap. Every operation is clipped to the bitmap, so nothing is ever drawn outside.
class TCanvas {
 public:
  explicit TCanvas(TBitmap& owner) : bitmap_(owner) {}
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TBrush Brush;

  void FillRect(const TRect& rect);
  // A plain pixel copy of sourceRect onto dest: no scaling, no blending. Only pixels that lie
  // inside both bitmaps (and inside both rectangles) are copied; the rest of dest is untouched.
  void CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect);

 private:
  TBitmap& bitmap_;
};

// A 32-bit bitmap of Width x Height pixels, rows top-down without padding.
//
// Sizes are bounded: a bitmap holds at most kMaxBytes of pixels. That is exactly a 32,768 x 2,048
// strip, the largest we promise to open, and an eighth of what a 2 GiB QImage may address; a size
// beyond it is almost surely a typing slip, and refusing it keeps a mistyped width from making the
// machine swap. A size that is negative, overflows or passes the bound raises EOutOfResources
// ("Out of system resources") and leaves the bitmap as it was. A negative height is such a size:
// it is refused like a negative width, so a bitmap is never asked to draw upside down or outside.
class TBitmap {
 public:
  static constexpr std::size_t kMaxBytes = std::size_t{32768} * 2048 * sizeof(TPixel);

  TBitmap() = default;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }

  // Resizing keeps the pixels both sizes share; pixels that were not there before are black.
  void SetWidth(std::int32_t width) { SetSize(width, height_); }
  void SetHeight(std::int32_t height) { SetSize(width_, height); }
  void SetSize(std::int32_t width, std::int32_t height);

  // For decoders that write every pixel: the content becomes unspecified, and the buffer is reused
  // when it is large enough, so a repeated load touches no fresh pages; but one far larger than
  // needed (see ReleaseIfMuchLargerThan) is given back and a fitting one made.
  void ResizeUninitialized(std::int32_t width, std::int32_t height);

  // Exchanges size and pixels with another bitmap; each keeps its own canvas and brush.
  void SwapPixels(TBitmap& other) noexcept;

  // Gives the pixel buffer back to the system, leaving the bitmap empty, when it is far larger than
  // a picture of this many pixels needs: over kLargeBufferBytes and more than four times as large.
  // Reuse pays for pictures of similar sizes; holding a big strip's buffer for a small one does not.
  void ReleaseIfMuchLargerThan(std::size_t pixels);
  static constexpr std::size_t kLargeBufferBytes = std::size_t{16} << 20;

  // Throws EOutOfResources when width x height cannot be made; lets a reader refuse a header
  // before it allocates anything.
  static void CheckSize(std::int64_t width, std::int64_t height);

  TPixel* ScanLine(std::int32_t y) { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
  const TPixel* ScanLine(std::int32_t y) const {
    return pixels_.data() + std::size_t(y) * std::size_t(width_);
  }
  // In pixels: how large a picture fits without a new buffer.
  std::size_t Capacity() const { return pixels_.capacity(); }
  TPixel PixelAt(std::int32_t x, std::int32_t y) const { return ScanLine(y)[x]; }

  TCanvas& Canvas() { return canvas_; }
  const TCanvas& Canvas() const { return canvas_; }

 private:
  bool IsMuchLargerThan(std::size_t pixels) const;

  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  PixelBuffer pixels_;
  TCanvas canvas_{*this};
};

}  // namespace flipstrip
