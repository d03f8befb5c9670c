#include "platform/pixel_zoom.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace flipstrip {

namespace {

// One source row's pixels [left, right) as blocks Z wide, from out + left × Z up to destRight. The
// factor is a constant, so each block is a few plain stores rather than a loop of unknown length.
// Z copies of pixel at block.
template <int Z>
void StoreBlock(TPixel* block, TPixel pixel) {
#if defined(__SSE2__)
  // Four pixels a store, which every x86-64 processor has; the rest one by one.
  if constexpr (Z >= 4) {
    const __m128i four = _mm_set1_epi32(std::int32_t(pixel));
    for (int k = 0; k + 4 <= Z; k += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(block + k), four);
    for (int k = Z / 4 * 4; k < Z; ++k) block[k] = pixel;
    return;
  }
#endif
  for (int k = 0; k < Z; ++k) block[k] = pixel;
}

template <int Z>
void BlowUpRow(const TPixel* in, std::int64_t left, std::int64_t right, TPixel* out, std::int64_t destRight) {
  const std::int64_t whole = std::min(right, destRight / Z);  // pixels whose block fits whole
  std::int64_t x = left;
  for (; x < whole; ++x) StoreBlock<Z>(out + x * Z, in[x]);
  if (x < right) std::fill(out + x * Z, out + destRight, in[x]);  // the block the edge cuts
}

// Any factor, for the blocks past kMaxZoom that a zoom takes on a scaled screen's device pixels.
void BlowUpRowOfAnyFactor(const TPixel* in, std::int64_t left, std::int64_t right, TPixel* out, std::int64_t destRight,
                          std::int64_t factor) {
  for (std::int64_t x = left; x < right; ++x)
    std::fill(out + x * factor, out + std::min((x + 1) * factor, destRight), in[x]);
}

using RowBlowUp = void (*)(const TPixel*, std::int64_t, std::int64_t, TPixel*, std::int64_t);

RowBlowUp BlowUpFor(int factor) {
  static constexpr RowBlowUp kByFactor[] = {BlowUpRow<1>, BlowUpRow<2>, BlowUpRow<3>, BlowUpRow<4>,
                                            BlowUpRow<5>, BlowUpRow<6>, BlowUpRow<7>, BlowUpRow<8>};
  return factor <= kMaxZoom ? kByFactor[factor - 1] : nullptr;
}

}  // namespace

void CopyRectZoomed(TBitmap& dest, const TBitmap& source, const TRect& sourceRect, int factor) {
  const std::int64_t zoom = std::max(factor, kMinZoom);
  // In 64 bits: the corners of a pasted extreme size lie far outside 32 bits once zoomed.
  const std::int64_t left = std::max<std::int64_t>(sourceRect.Left, 0);
  const std::int64_t top = std::max<std::int64_t>(sourceRect.Top, 0);
  const std::int64_t right =
      std::min<std::int64_t>({sourceRect.Right, source.Width(), (dest.Width() + zoom - 1) / zoom});
  const std::int64_t bottom =
      std::min<std::int64_t>({sourceRect.Bottom, source.Height(), (dest.Height() + zoom - 1) / zoom});
  if (right <= left || bottom <= top) return;

  const RowBlowUp blowUp = BlowUpFor(int(zoom));
  const std::int64_t destLeft = left * zoom;
  const std::int64_t destRight = std::min<std::int64_t>(right * zoom, dest.Width());
  const auto rowBytes = std::size_t(destRight - destLeft) * sizeof(TPixel);
  for (std::int64_t y = top; y < bottom; ++y) {
    const std::int64_t firstRow = y * zoom;
    TPixel* out = dest.ScanLine(std::int32_t(firstRow));
    if (blowUp != nullptr)
      blowUp(source.ScanLine(std::int32_t(y)), left, right, out, destRight);
    else
      BlowUpRowOfAnyFactor(source.ScanLine(std::int32_t(y)), left, right, out, destRight, zoom);
    // The block's other rows repeat the first.
    const std::int64_t lastRow = std::min<std::int64_t>(firstRow + zoom, dest.Height());
    for (std::int64_t row = firstRow + 1; row < lastRow; ++row)
      std::memcpy(dest.ScanLine(std::int32_t(row)) + destLeft, out + destLeft, rowBytes);
  }
  const bool coversDest = destLeft == 0 && top == 0 && destRight == dest.Width() && bottom * zoom >= dest.Height();
  dest.SetOpaque(OpaqueAfterCopy(dest.Opaque(), source.Opaque(), coversDest));
}

TRect ZoomedInside(const TRect& rect, int factor, std::int32_t width, std::int32_t height) {
  const std::int64_t left = std::max<std::int64_t>(std::int64_t{rect.Left} * factor, 0);
  const std::int64_t top = std::max<std::int64_t>(std::int64_t{rect.Top} * factor, 0);
  const std::int64_t right = std::min<std::int64_t>(std::int64_t{rect.Right} * factor, width);
  const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{rect.Bottom} * factor, height);
  if (right <= left || bottom <= top) return TRect{};
  return Rect(std::int32_t(left), std::int32_t(top), std::int32_t(right), std::int32_t(bottom));
}

}  // namespace flipstrip
