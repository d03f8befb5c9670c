#include "platform/bmp/bmp_pixels.h"
#include "platform/bmp/bmp_stored_rows.h"

namespace flipstrip::bmp {

namespace {

// Pixels are packed from the high bits of each byte down; the palette has 256 entries, so no index
// of Bits bits can fall outside it.
template <int Bits>
void DecodePackedRows(ByteSource& source, const BmpLayout& layout, const DecodeOptions& options,
                      const Palette& palette, TBitmap& out) {
  constexpr int kPixelsPerByte = 8 / Bits;
  constexpr unsigned kIndexMask = (1u << Bits) - 1;
  const auto pixelOf = [&palette](unsigned byte, int slot) {
    return palette[(byte >> (8 - Bits * (slot + 1))) & kIndexMask];
  };
  ForEachStoredRow(source, layout, options, out, [&](const std::uint8_t* source, TPixel* destination, std::int32_t width) {
    std::int32_t x = 0;
    for (; x + kPixelsPerByte <= width; x += kPixelsPerByte, ++source) {
      const unsigned byte = *source;
      for (int slot = 0; slot < kPixelsPerByte; ++slot) destination[x + slot] = pixelOf(byte, slot);
    }
    for (int slot = 0; x < width; ++x, ++slot) destination[x] = pixelOf(*source, slot);
  });
}

}  // namespace

void DecodeIndexedRows(ByteSource& source, const BmpLayout& layout, const DecodeOptions& options,
                       const Palette& palette, TBitmap& out) {
  switch (layout.bitsPerPixel) {
    case 1:
      return DecodePackedRows<1>(source, layout, options, palette, out);
    case 2:
      return DecodePackedRows<2>(source, layout, options, palette, out);
    case 4:
      return DecodePackedRows<4>(source, layout, options, palette, out);
    default:
      return DecodePackedRows<8>(source, layout, options, palette, out);
  }
}

}  // namespace flipstrip::bmp
