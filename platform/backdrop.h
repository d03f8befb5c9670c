#pragma once

#include <cstdint>

#include "platform/bitmap.h"
#include "platform/rect.h"

namespace flipstrip {

// What shows through the transparent parts of a picture: a plain colour, a checkerboard of
// kCheckerSquare × kCheckerSquare pixels in two greys as drawing programs show transparency, or
// nothing at all, for a picture that is to keep its transparency (an exported animation).
struct TBackdrop {
  enum class Kind {
    kColour,   // every pixel colour
    kChecker,  // squares of kCheckerLight and kCheckerDark, the light one at the origin
    kClear,    // transparent (0): a picture drawn over it keeps its own straight pixels
  };
  Kind kind = Kind::kColour;
  TColor colour = clBlack;  // for kColour

  static constexpr TBackdrop Colour(TColor colour) { return {Kind::kColour, colour & 0xFFFFFFu}; }
  static constexpr TBackdrop Checker() { return {Kind::kChecker, clBlack}; }
  static constexpr TBackdrop Clear() { return {Kind::kClear, clBlack}; }
  friend bool operator==(const TBackdrop&, const TBackdrop&) = default;
};

inline constexpr int kCheckerSquare = 8;
inline constexpr TColor kCheckerLight = 0xC0C0C0;
inline constexpr TColor kCheckerDark = 0x808080;

// The backdrop's pixel at (x, y) of a picture whose top-left corner is the checkerboard's origin.
TPixel BackdropPixelAt(const TBackdrop& backdrop, std::int64_t x, std::int64_t y);

// Fills rect of bitmap with the backdrop, clipped to the bitmap like every canvas operation, the
// checkerboard's origin at (originX, originY) of the bitmap: at its top-left corner unless the
// bitmap holds a part of a picture that starts further up and left. The bitmap's Opaque() flag
// follows as for FillRect; a clear fill makes it not opaque. Allocates nothing.
void FillBackdrop(TBitmap& bitmap, const TRect& rect, const TBackdrop& backdrop, std::int64_t originX = 0,
                  std::int64_t originY = 0);

// Fills area of bitmap with the backdrop and draws sourceRect of source over dest, as
// FillBackdrop(bitmap, area, backdrop) and then bitmap.Canvas().BlendRect(dest, source.Canvas(),
// sourceRect) would, with one result to the bit. It is quicker: an opaque source is copied, and
// the backdrop is not drawn where the copy hides it; a source with transparent pixels is drawn over
// the backdrop's pattern in one pass, writing each pixel once, or over a clear backdrop copied. A
// whole bitmap drawn over a colour or the checkerboard is Opaque(). Allocates nothing.
void DrawOverBackdrop(TBitmap& bitmap, const TRect& area, const TBackdrop& backdrop, const TRect& dest,
                      const TBitmap& source, const TRect& sourceRect);

}  // namespace flipstrip
