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

// The opaque pixel of a colour.
inline constexpr TPixel PixelOf(TColor color) { return 0xFF000000u | (color & 0xFFFFFFu); }

// Whether a bitmap is still wholly opaque once another's pixels are copied, alpha and all, over part
// of it or over all of it.
inline constexpr bool OpaqueAfterCopy(bool destOpaque, bool sourceOpaque, bool coversDest) {
  return coversDest ? sourceOpaque : destOpaque && sourceOpaque;
}

class TBitmap;

struct TBrush {
  TColor Color = clWhite;
};

// Drawing on a bitmap. Every operation is clipped to the bitmap, so nothing is ever drawn outside,
// and keeps the bitmap's Opaque() flag true only while every pixel is opaque.
class TCanvas {
 public:
  explicit TCanvas(TBitmap& owner) : bitmap_(owner) {}
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TBrush Brush;

  // Fills rect with the brush's colour, opaque. Filling the whole bitmap makes it opaque; a part of
  // it leaves the flag as it was.
  void FillRect(const TRect& rect);

  // A plain pixel copy of sourceRect onto dest: no scaling, no blending, alpha copied as it is. Only
  // pixels that lie inside both bitmaps (and inside both rectangles) are copied; the rest of dest is
  // untouched. The bitmap stays opaque only if the source is (see OpaqueAfterCopy); a copy over all
  // of it takes the source's flag.
  void CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect);

  // Draws sourceRect over dest, clipped as CopyRect is, as BlendPixel (pixel_blend.h) puts each
  // source pixel over the one beneath it: premultiplied with one rounding and put over it with one
  // more, so that over an opaque pixel it shows exactly as over that colour; an opaque source pixel
  // is copied, one of alpha 0 leaves d as it was, and onto a transparent pixel (0) it goes as it is.
  // Over opaque pixels the result is opaque, so an opaque bitmap stays opaque; one that is not
  // becomes opaque only when an opaque source covers all of it. A source bitmap that is Opaque() is
  // simply copied, as CopyRect does. Blending a bitmap onto an overlapping part of itself reads
  // pixels as they are being written: the result stays inside the bitmap but is no defined mixture.
  // Allocates nothing.
  void BlendRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect);

 private:
  TBitmap& bitmap_;
};

// A 32-bit bitmap of Width x Height pixels (straight 0xAARRGGBB, see TPixel), rows top-down
// without padding.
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

  // Resizing keeps the pixels both sizes share, alpha and all; pixels that were not there before are
  // opaque black. So a resized bitmap is opaque when it was, or when it kept no pixel.
  void SetWidth(std::int32_t width) { SetSize(width, height_); }
  void SetHeight(std::int32_t height) { SetSize(width_, height); }
  void SetSize(std::int32_t width, std::int32_t height);

  // For decoders that write every pixel: the content becomes unspecified, and the buffer is reused
  // when it is large enough, so a repeated load touches no fresh pages; but one far larger than
  // needed (see ReleaseIfMuchLargerThan) is given back and a fitting one made. Nothing being known
  // of the pixels, the bitmap is not taken as opaque until its writer says so (SetOpaque). With
  // capacity, the buffer has room for at least that many pixels in all, for a decoder that stages
  // its input at the buffer's end and writes the picture over it.
  void ResizeUninitialized(std::int32_t width, std::int32_t height, std::size_t capacity = 0);

  // Whether every pixel is opaque (alpha 0xFF), so that drawing the bitmap may copy it rather than
  // blend it. True promises it; false says some pixel may be less than opaque. A fresh bitmap is
  // opaque (it is empty, and resizing adds black); the readers set it once they have decoded (a BMP
  // is opaque, a PNG only when no pixel has alpha below 0xFF), and the canvas keeps it true only while
  // it holds. Whoever writes pixels through ScanLine says what they wrote.
  bool Opaque() const { return opaque_; }
  void SetOpaque(bool opaque) { opaque_ = opaque; }

  // Exchanges size, pixels and the Opaque() flag with another bitmap; each keeps its own canvas and
  // brush.
  void SwapPixels(TBitmap& other) noexcept;

  // Gives the pixel buffer back to the system, leaving the bitmap empty (and so opaque), when it is
  // far larger than a picture of this many pixels needs: over kLargeBufferBytes and more than four
  // times as large. Reuse pays for pictures of similar sizes; holding a big strip's buffer for a
  // small one does not.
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
  bool opaque_ = true;
  PixelBuffer pixels_;
  TCanvas canvas_{*this};
};

// The part of rect that lies inside bitmap; the empty rectangle when none does.
TRect ClipToBitmap(const TRect& rect, const TBitmap& bitmap);

// Where a copy of sourceRect of from onto dest of to lands, as CopyRect and BlendRect take it: dest
// and source cut to the size both rectangles share and to what of it lies inside both bitmaps, of
// one size; both empty when nothing is copied.
struct CopyArea {
  TRect dest;
  TRect source;
};
CopyArea ClipCopy(const TRect& dest, const TBitmap& to, const TRect& sourceRect, const TBitmap& from);

}  // namespace flipstrip
