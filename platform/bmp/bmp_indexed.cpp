#include <cstring>

#include "platform/bmp/bmp_pixels.h"
#include "platform/bmp/bmp_row_stores.h"
#include "platform/bmp/bmp_stored_rows.h"
#include "platform/bmp/bmp_vector_level.h"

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

#if FLIPSTRIP_BMP_X86_64
// 8 bits per pixel: sixteen palette look-ups make four vectors of pixels.
template <bool Streaming>
void LookUpRow(const std::uint8_t* source, TPixel* destination, std::int32_t x, std::int32_t width,
               const Palette& palette) {
  const auto four = [&palette](std::uint64_t indices) {
    return _mm_setr_epi32(std::int32_t(palette[indices & 0xFF]), std::int32_t(palette[indices >> 8 & 0xFF]),
                          std::int32_t(palette[indices >> 16 & 0xFF]), std::int32_t(palette[indices >> 24 & 0xFF]));
  };
  for (const std::int32_t head = Streaming ? x + PixelsBeforeAligned<16>(destination + x, width - x) : x; x < head; ++x)
    destination[x] = palette[source[x]];
  for (; x + 16 <= width; x += 16) {
    std::uint64_t low, high;
    std::memcpy(&low, source + x, sizeof low);
    std::memcpy(&high, source + x + 8, sizeof high);
    Store4<Streaming>(destination + x, four(low));
    Store4<Streaming>(destination + x + 4, four(low >> 32));
    Store4<Streaming>(destination + x + 8, four(high));
    Store4<Streaming>(destination + x + 12, four(high >> 32));
  }
  for (; x < width; ++x) destination[x] = palette[source[x]];
}

// The palette's blue, green and red bytes, each as a table of 256 bytes that byte permutes read
// 128 entries at a time.
struct PalettePlanes {
  explicit PalettePlanes(const Palette& palette) {
    for (int index = 0; index < 256; ++index) {
      blue[index] = std::uint8_t(palette[index]);
      green[index] = std::uint8_t(palette[index] >> 8);
      red[index] = std::uint8_t(palette[index] >> 16);
    }
    // The byte interleaving below works within 16-byte lanes: taking the indices in this order makes
    // its four results the row's pixels in order (lane L of result j holds pixels 16j + 4L on).
    for (int lane = 0; lane < 4; ++lane)
      for (int result = 0; result < 4; ++result)
        for (int byte = 0; byte < 4; ++byte)
          indexOrder[16 * lane + 4 * result + byte] = std::uint8_t(16 * result + 4 * lane + byte);
  }

  alignas(64) std::uint8_t blue[256];
  alignas(64) std::uint8_t green[256];
  alignas(64) std::uint8_t red[256];
  alignas(64) std::uint8_t indexOrder[64];
};

FLIPSTRIP_AVX512_VBMI inline __m512i Load64Bytes(const std::uint8_t* at) { return _mm512_loadu_si512(at); }

// One plane in four registers, held there for a whole row.
struct PlaneRegisters {
  FLIPSTRIP_AVX512_VBMI explicit PlaneRegisters(const std::uint8_t* plane)
      : lower0(Load64Bytes(plane)),
        lower1(Load64Bytes(plane + 64)),
        upper0(Load64Bytes(plane + 128)),
        upper1(Load64Bytes(plane + 192)) {}

  // The plane's bytes for 64 indices: the low 7 bits pick from either half, the high one the half.
  FLIPSTRIP_AVX512_VBMI __m512i LookUp(__m512i indices, __mmask64 upperHalf) const {
    return _mm512_mask_blend_epi8(upperHalf, _mm512_permutex2var_epi8(lower0, indices, lower1),
                                  _mm512_permutex2var_epi8(upper0, indices, upper1));
  }

  __m512i lower0, lower1, upper0, upper1;
};

template <bool Streaming>
FLIPSTRIP_AVX512_VBMI inline void Store16(TPixel* at, __m512i pixels) {
  if constexpr (Streaming)
    _mm512_stream_si512(reinterpret_cast<__m512i*>(at), pixels);
  else
    _mm512_storeu_si512(at, pixels);
}

// 64 pixels a step with no look-up in memory, in about a tenth of the instructions LookUpRow takes.
template <bool Streaming>
FLIPSTRIP_AVX512_VBMI void PermuteRow(const std::uint8_t* source, TPixel* destination, std::int32_t width,
                                      const Palette& palette, const PalettePlanes& planes) {
  std::int32_t x = 0;
  for (const std::int32_t head = Streaming ? PixelsBeforeAligned<64>(destination, width) : 0; x < head; ++x)
    destination[x] = palette[source[x]];
  const __m512i order = Load64Bytes(planes.indexOrder), opaque = _mm512_set1_epi8(-1);
  const PlaneRegisters blues(planes.blue), greens(planes.green), reds(planes.red);
  for (; x + 64 <= width; x += 64) {
    // The two-table permute of one table: GCC 12's one-table form warns of its own header.
    const __m512i stored = Load64Bytes(source + x);
    const __m512i indices = _mm512_permutex2var_epi8(stored, order, stored);
    const __mmask64 upperHalf = _mm512_movepi8_mask(indices);
    const __m512i blue = blues.LookUp(indices, upperHalf), green = greens.LookUp(indices, upperHalf),
                  red = reds.LookUp(indices, upperHalf);
    const __m512i blueGreenLow = _mm512_unpacklo_epi8(blue, green), blueGreenHigh = _mm512_unpackhi_epi8(blue, green);
    const __m512i redOpaqueLow = _mm512_unpacklo_epi8(red, opaque), redOpaqueHigh = _mm512_unpackhi_epi8(red, opaque);
    Store16<Streaming>(destination + x, _mm512_unpacklo_epi16(blueGreenLow, redOpaqueLow));
    Store16<Streaming>(destination + x + 16, _mm512_unpackhi_epi16(blueGreenLow, redOpaqueLow));
    Store16<Streaming>(destination + x + 32, _mm512_unpacklo_epi16(blueGreenHigh, redOpaqueHigh));
    Store16<Streaming>(destination + x + 48, _mm512_unpackhi_epi16(blueGreenHigh, redOpaqueHigh));
  }
  LookUpRow<Streaming>(source, destination, x, width, palette);
}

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
                                 const Palette& palette, TBitmap& out, VectorLevel level) {
  if (level >= VectorLevel::kAvx512Vbmi) {
    const PalettePlanes planes(palette);
    return DecodeStoredRows(source, layout, options, out, [&](auto row, auto pixels, auto width, auto streaming) {
      PermuteRow<decltype(streaming)::value>(row, pixels, width, palette, planes);
    });
  }
  DecodeStoredRows(source, layout, options, out, [&](auto row, auto pixels, auto width, auto streaming) {
    LookUpRow<decltype(streaming)::value>(row, pixels, 0, width, palette);
  });
}
#endif

template <int Bits>
void DecodeRowsOfDepth(ByteSource& source, const BmpLayout& layout, const DecodeOptions& options,
                       const Palette& palette, TBitmap& out) {
#if FLIPSTRIP_BMP_X86_64
  if (const VectorLevel level = UsableVectorLevel(); level >= VectorLevel::kSse2) {
    if constexpr (Bits == 8)
      return DecodeEightBitRowsInVectors(source, layout, options, palette, out, level);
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
