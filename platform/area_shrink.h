#pragma once

#include <cstdint>

#include "platform/bitmap.h"

namespace flipstrip {

// The size a picture of width × height shows at in a square box of side pixels: as it is when it
// fits, else shrunk to fit, keeping its shape, and never below one pixel either way.
struct FittedSize {
  std::int32_t width;
  std::int32_t height;
  friend bool operator==(const FittedSize&, const FittedSize&) = default;
};
FittedSize FitWithin(std::int32_t width, std::int32_t height, std::int32_t side);

// Shrinks source into out, of width × height (no larger than source either way), by area average:
// each pixel of out is the mean of the source pixels it covers, weighed by how much of each it
// covers, with a single rounding, in each of the four channels premultiplied, alpha included, and
// given as the straight pixel that premultiplies back to exactly that mean (StraightOf); so a
// transparent picture shrinks to one as transparent, and out is Opaque() when every pixel of it is.
// Thin lines and outlines stay visible, fainter, where dropping pixels would lose them or keep them
// whole by chance, and where a bilinear shrink, looking at four source pixels for each, would lose
// them too. Throws EOutOfResources when out cannot be made.
void ShrinkByAreaAverage(const TBitmap& source, std::int32_t width, std::int32_t height, TBitmap& out);

}  // namespace flipstrip
