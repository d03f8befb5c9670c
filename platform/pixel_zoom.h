#pragma once

#include "platform/bitmap.h"
#include "platform/rect.h"

namespace flipstrip {

// The factors a picture can be shown at: every pixel as a block of Z × Z pixels.
inline constexpr int kMinZoom = 1;
inline constexpr int kMaxZoom = 8;

// Copies sourceRect of source onto dest with every pixel blown up to a factor × factor block, never
// blended with its neighbours: source pixel (x, y) covers dest from (x × factor, y × factor). Only
// what lies inside both bitmaps is written. At factor 1 this is a plain copy. Alpha is copied as it
// is, and dest's Opaque() flag follows as for TCanvas::CopyRect. Allocates nothing.
void CopyRectZoomed(TBitmap& dest, const TBitmap& source, const TRect& sourceRect, int factor);

}  // namespace flipstrip
