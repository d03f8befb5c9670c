#include "platform/bmp/bmp_bytes.h"
#include "platform/bmp/bmp_pixels.h"
#include "platform/bmp/bmp_row_stores.h"
#include "platform/bmp/bmp_stored_rows.h"
#include "platform/vector_level.h"

namespace flipstrip::bmp {

namespace {

void DecodePixels(const std::uint8_t* source, TPixel* destination, std::int32_t x, std::int32_t end) {
  for (source += 3 * std::size_t(x); x < end; ++x, source += 3) destination[x] = PixelFromBgr(source);
}

void DecodeRowPixelByPixel(const std::uint8_t* source, TPixel* destination, std::int32_t width) {
  DecodePixels(source, destination, 0, width);
}

#if FLIPSTRIP_X86_64
// Four pixels at a time with one byte shuffle, sixteen per step. 16 bytes are loaded for the 12 four
// pixels use, so a block starts only where 16 bytes of the row remain; the row's last pixels, and
// those before the first aligned block when streaming, go one by one.
constexpr std::int32_t kPixelsLoadedPerBlock = 6;   // 16 bytes reach into the sixth pixel
constexpr std::int32_t kPixelsLoadedPerStep = 18;   // the fourth block's 16 bytes, from pixel 12

FLIPSTRIP_SSSE3 inline __m128i Block(const std::uint8_t* bytes) {
  // Pixel k's three bytes, from byte 3k, go to the low three bytes of lane k.
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  return _mm_or_si128(_mm_shuffle_epi8(Load16Bytes(bytes), spread), _mm_set1_epi32(std::int32_t(kOpaque)));
}

template <bool Streaming>
FLIPSTRIP_SSSE3 void DecodeRowInBlocks(const std::uint8_t* source, TPixel* destination, std::int32_t width) {
  std::int32_t x = Streaming ? PixelsBeforeAligned<16>(destination, width) : 0;
  DecodePixels(source, destination, 0, x);
  for (; x + kPixelsLoadedPerStep <= width; x += 16) {
    const std::uint8_t* bytes = source + 3 * std::size_t(x);
    const __m128i pixels0 = Block(bytes), pixels1 = Block(bytes + 12), pixels2 = Block(bytes + 24),
                  pixels3 = Block(bytes + 36);
    Store4<Streaming>(destination + x, pixels0);
    Store4<Streaming>(destination + x + 4, pixels1);
    Store4<Streaming>(destination + x + 8, pixels2);
    Store4<Streaming>(destination + x + 12, pixels3);
  }
  for (; x + kPixelsLoadedPerBlock <= width; x += 4)
    Store4<Streaming>(destination + x, Block(source + 3 * std::size_t(x)));
  DecodePixels(source, destination, x, width);
}
#endif

}  // namespace

void DecodeBgr24Rows(ByteSource& source, const BmpLayout& layout, const DecodeOptions& options, TBitmap& out) {
#if FLIPSTRIP_X86_64
  // A byte shuffle brings the 24-bit rows to memcpy's speed; streaming stores, a large picture below it.
  if (UsableVectorLevel() >= VectorLevel::kSsse3)
    return DecodeStoredRows(source, layout, options, out, [](auto row, auto pixels, auto width, auto streaming) {
      DecodeRowInBlocks<decltype(streaming)::value>(row, pixels, width);
    });
#endif
  ForEachStoredRow(source, layout, options, out, DecodeRowPixelByPixel);
}

}  // namespace flipstrip::bmp
