#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/bitmap.h"
#include "platform/bmp/bmp_layout.h"
#include "platform/bmp/bmp_stored_rows.h"
#include "platform/byte_source.h"
#include "platform/decode_options.h"
#include "platform/pixel_stores.h"

// How the BMP reader's vector paths write a row.
namespace flipstrip::bmp {

inline bool StreamsPixels(const BmpLayout& layout) {
  return flipstrip::StreamsPixels(std::uint64_t(layout.width), std::uint64_t(layout.height));
}

#if FLIPSTRIP_X86_64

// ForEachStoredRow, handing decodeRow(source, destination, width, streaming) each row, where
// streaming is std::true_type() for a picture that streams (under a fence) and std::false_type()
// for one that does not: the row functions are compiled for each.
template <typename DecodeRow>
void DecodeStoredRows(ByteSource& source, const BmpLayout& layout, const DecodeOptions& options, TBitmap& out,
                      DecodeRow&& decodeRow) {
  const auto rows = [&](auto streaming) {
    ForEachStoredRow(source, layout, options, out, [&](const std::uint8_t* row, TPixel* pixels, std::int32_t width) {
      decodeRow(row, pixels, width, streaming);
    });
  };
  if (!StreamsPixels(layout)) return rows(std::false_type());
  const StreamingFence fence;
  rows(std::true_type());
}

#endif

}  // namespace flipstrip::bmp
