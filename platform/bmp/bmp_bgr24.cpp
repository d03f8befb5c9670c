#include "platform/bmp/bmp_bytes.h"
#include "platform/bmp/bmp_pixels.h"
#include "platform/bmp/bmp_stored_rows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define FLIPSTRIP_BGR24_BLOCKS 1
#endif

namespace flipstrip::bmp {

namespace {

void DecodePixelsFrom(std::int32_t x, const std::uint8_t* source, TPixel* destination, std::int32_t width) {
  for (source += 3 * std::size_t(x); x < width; ++x, source += 3) destination[x] = PixelFromBgr(source);
}

#if FLIPSTRIP_BGR24_BLOCKS
// Four pixels at a time with one byte shuffle, which every x86 processor since 2006 has: it brings
// the 24-bit rows to memcpy's speed. 16 bytes are loaded for the 12 the four pixels use, so a block
// starts only where 16 bytes of the row remain; the row's last pixels go one by one.
constexpr std::int32_t kPixelsPerBlock = 4;
constexpr std::int32_t kPixelsLoadedPerBlock = 6;  // 16 bytes reach into the sixth pixel

__attribute__((target("ssse3"))) void DecodeRowInBlocks(const std::uint8_t* source, TPixel* destination,
                                                        std::int32_t width) {
  // Pixel k's three bytes, from byte 3k, go to the low three bytes of lane k.
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m128i opaque = _mm_set1_epi32(std::int32_t(kOpaque));
  std::int32_t x = 0;
  for (const std::uint8_t* block = source; x + kPixelsLoadedPerBlock <= width;
       x += kPixelsPerBlock, block += 3 * kPixelsPerBlock) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + x),
                     _mm_or_si128(_mm_shuffle_epi8(bytes, spread), opaque));
  }
  DecodePixelsFrom(x, source, destination, width);
}
#endif

void DecodeRowPixelByPixel(const std::uint8_t* source, TPixel* destination, std::int32_t width) {
  DecodePixelsFrom(0, source, destination, width);
}

}  // namespace

void DecodeBgr24Rows(ByteSource& source, const BmpLayout& layout, const DecodeOptions& options, TBitmap& out) {
#if FLIPSTRIP_BGR24_BLOCKS
  if (__builtin_cpu_supports("ssse3")) return ForEachStoredRow(source, layout, options, out, DecodeRowInBlocks);
#endif
  ForEachStoredRow(source, layout, options, out, DecodeRowPixelByPixel);
}

}  // namespace flipstrip::bmp
