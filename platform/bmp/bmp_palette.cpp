/*
 * Fills all 256 colours with black, then overwrites the first entries with the colours of the
 * file's palette.
 */
#include "platform/bmp/bmp_palette.h"

#include "platform/bmp/bmp_bytes.h"

namespace flipstrip::bmp {

Palette ReadPalette(std::span<const std::uint8_t> head, const BmpLayout& layout) {
  Palette palette;
  palette.fill(PixelOf(clBlack));
  const std::uint8_t* entry = head.data() + layout.paletteOffset;
  // Steps by the layout's entry size, which is 3 or 4 bytes.
  for (std::size_t i = 0; i < layout.paletteEntries; ++i, entry += layout.paletteEntrySize)
    palette[i] = PixelFromBgr(entry);
  return palette;
}

}  // namespace flipstrip::bmp
