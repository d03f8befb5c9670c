#include "platform/bmp/bmp_pixels.h"
#include "platform/bmp/bmp_row_stores.h"
#include "platform/bmp/bmp_stored_rows.h"
#include "platform/palette_rows.h"
#include "platform/vector_level.h"

namespace flipstrip::bmp {

namespace {

// Pixels are packed from the high bits of each byte down; the palette has 256 entries, so no index
// of Bits bits can fall outside it.
template <int Bits>
void DecodePackedRowsPortably(ByteSource& source, const BmpLayout& layout, const DecodeOptions& options,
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

#if FLIPSTRIP_X86_64
// 1, 2 and 4 bits per pixel: a table of the pixels every byte value stands for, built per picture
// (2 to 8 KiB), turns each byte into its pixels with one or two loads. Pixel x alone, for the ends
// of a row:
template <int Bits>
TPixel PackedPixel(const Palette& palette, const std::uint8_t* source, std::int32_t x) {
  constexpr int kPixelsPerByte = 8 / Bits;
  const unsigned byte = source[x / kPixelsPerByte];
  return palette[(byte >> (8 - Bits * (x % kPixelsPerByte + 1))) & ((1u << Bits) - 1)];
}

template <int Bits>
struct BytePixels {
  static constexpr int kPixelsPerByte = 8 / Bits;

  explicit BytePixels(const Palette& palette) {
    for (unsigned byte = 0; byte < 256; ++byte)
      for (int slot = 0; slot < kPixelsPerByte; ++slot)
        of[byte][slot] = palette[(byte >> (8 - Bits * (slot + 1))) & ((1u << Bits) - 1)];
  }

  alignas(16) TPixel of[256][kPixelsPerByte];
};

// Eight pixels, from the Bits bytes byteAt(0), byteAt(1)... that hold them, to two vectors.
template <int Bits, bool Streaming, typename ByteAt>
void StoreEight(const BytePixels<Bits>& pixels, TPixel* at, ByteAt byteAt) {
  if constexpr (Bits == 1) {
    const TPixel* eight = pixels.of[byteAt(0)];
    Store4<Streaming>(at, _mm_load_si128(reinterpret_cast<const __m128i*>(eight)));
    Store4<Streaming>(at + 4, _mm_load_si128(reinterpret_cast<const __m128i*>(eight + 4)));
  } else if constexpr (Bits == 2) {
    Store4<Streaming>(at, _mm_load_si128(reinterpret_cast<const __m128i*>(pixels.of[byteAt(0)])));
    Store4<Streaming>(at + 4, _mm_load_si128(reinterpret_cast<const __m128i*>(pixels.of[byteAt(1)])));
  } else {
    const auto two = [&pixels](unsigned byte) {
      return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels.of[byte]));
    };
    Store4<Streaming>(at, _mm_unpacklo_epi64(two(byteAt(0)), two(byteAt(1))));
    Store4<Streaming>(at + 4, _mm_unpacklo_epi64(two(byteAt(2)), two(byteAt(3))));
  }
}

// Eight pixels a step from pixel x on. A streaming row may start its aligned blocks in the middle of
// a byte: then the byte each step wants is made of two stored ones, offset bits apart.
template <int Bits, bool Streaming, bool Offset>
std::int32_t DecodeEights(const std::uint8_t* source, TPixel* destination, std::int32_t x, std::int32_t width,
                          const BytePixels<Bits>& pixels) {
  const unsigned offset = unsigned(x) * Bits % 8;
  for (; x + 8 <= width; x += 8) {
    const std::uint8_t* stored = source + std::size_t(x) * Bits / 8;
    StoreEight<Bits, Streaming>(pixels, destination + x, [&](int i) -> unsigned {
      if constexpr (Offset)
        return (unsigned(stored[i]) << 8 | stored[i + 1]) >> (8 - offset) & 0xFF;
      else
        return stored[i];
    });
  }
  return x;
}

template <int Bits, bool Streaming>
void DecodePackedRow(const std::uint8_t* source, TPixel* destination, std::int32_t width, const Palette& palette,
                     const BytePixels<Bits>& pixels) {
  std::int32_t x = 0;
  for (const std::int32_t head = Streaming ? PixelsBeforeAligned<16>(destination, width) : 0; x < head; ++x)
    destination[x] = PackedPixel<Bits>(palette, source, x);
  x = x * Bits % 8 == 0 ? DecodeEights<Bits, Streaming, false>(source, destination, x, width, pixels)
                        : DecodeEights<Bits, Streaming, true>(source, destination, x, width, pixels);
  for (; x < width; ++x) destination[x] = PackedPixel<Bits>(palette, source, x);
}

template <int Bits>
void DecodePackedRowsInVectors(ByteSource& source, const BmpLayout& layout, const DecodeOptions& options,
                               const Palette& palette, TBitmap& out) {
  const BytePixels<Bits> table(palette);
  DecodeStoredRows(source, layout, options, out, [&](auto row, auto pixels, auto width, auto streaming) {
    DecodePackedRow<Bits, decltype(streaming)::value>(row, pixels, width, palette, table);
  });
}

void DecodeEightBitRowsInVectors(ByteSource& source, const BmpLayout& layout, const DecodeOptions& options,
                                 const Palette& palette, TBitmap& out) {
  const PaletteRows rows(palette);
  DecodeStoredRows(source, layout, options, out, [&](auto row, auto pixels, auto width, auto streaming) {
    rows.Row<decltype(streaming)::value>(row, width, pixels);
  });
}
#endif

template <int Bits>
void DecodeRowsOfDepth(ByteSource& source, const BmpLayout& layout, const DecodeOptions& options,
                       const Palette& palette, TBitmap& out) {
#if FLIPSTRIP_X86_64
  if (UsableVectorLevel() >= VectorLevel::kSse2) {
    if constexpr (Bits == 8)
      return DecodeEightBitRowsInVectors(source, layout, options, palette, out);
    else
      return DecodePackedRowsInVectors<Bits>(source, layout, options, palette, out);
  }
#endif
  DecodePackedRowsPortably<Bits>(source, layout, options, palette, out);
}

}  // namespace

void DecodeIndexedRows(ByteSource& source, const BmpLayout& layout, const DecodeOptions& options,
                       const Palette& palette, TBitmap& out) {
  switch (layout.bitsPerPixel) {
    case 1:
      return DecodeRowsOfDepth<1>(source, layout, options, palette, out);
    case 2:
      return DecodeRowsOfDepth<2>(source, layout, options, palette, out);
    case 4:
      return DecodeRowsOfDepth<4>(source, layout, options, palette, out);
    default:
      return DecodeRowsOfDepth<8>(source, layout, options, palette, out);
  }
}

}  // namespace flipstrip::bmp
