#pragma once

#include "platform/bitmap.h"
#include "platform/rect.h"

namespace flipstrip {

// The factors a picture can be shown at: every pixel as a block of Z × Z pixels.
inline constexpr int kMinZoom = 1;
inline constexpr int kMaxZoom = 8;

// Copies sourceRect of source onto dest with every pixel blown up to a factor × factor block, never
// blended with its neighbours: source pixel (x, y) covers dest from (x × factor, y × factor). Only
// what lies inside both bitmaps is written. At factor 1 this is a plain copy. Factors past kMaxZoom
// serve a zoom on a scaled screen's device pixels (kMaxZoom × its whole scale). Alpha is copied as it
// is, and dest's Opaque() flag follows as for TCanvas::CopyRect. Allocates nothing.
void CopyRectZoomed(TBitmap& dest, const TBitmap& source, const TRect& sourceRect, int factor);

// rect blown up by factor, cut to (0, 0, width, height): where its blocks stand on an area of that
// size. Worked out in 64 bits, as a pasted size may put a corner at the extremes of the 32-bit
// range; empty when no block is inside.
TRect ZoomedInside(const TRect& rect, int factor, std::int32_t width, std::int32_t height);

}  // namespace flipstrip
