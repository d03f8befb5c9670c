#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/bitmap.h"
#include "platform/bmp/bmp_layout.h"

namespace flipstrip::bmp {

// Always 256 colours, so that any 8-bit index is inside it: the entries a file does not give
// (a short palette, an index beyond it) are black.
using Palette = std::array<TPixel, 256>;

// The palette stage: reads layout.paletteEntries colours from the file's first bytes, where
// ReadBmpLayout placed them.
Palette ReadPalette(std::span<const std::uint8_t> head, const BmpLayout& layout);

}  // namespace flipstrip::bmp
