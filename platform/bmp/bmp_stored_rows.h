#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/bitmap.h"
#include "platform/bmp/bmp_layout.h"

namespace flipstrip::bmp {

// Walks the uncompressed rows in the order they are stored, handing decodeRow each row's bytes and
// the bitmap row it becomes. decodeRow(source, destination, width) writes all width pixels.
template <typename DecodeRow>
void ForEachStoredRow(std::span<const std::uint8_t> file, const BmpLayout& layout, TBitmap& out,
                      DecodeRow&& decodeRow) {
  for (std::int32_t stored = 0; stored < layout.height; ++stored) {
    const std::int32_t y = layout.topDown ? stored : layout.height - 1 - stored;
    const std::uint8_t* source = file.data() + layout.pixelOffset + std::size_t(stored) * layout.rowStride;
    decodeRow(source, out.ScanLine(y), layout.width);
  }
}

}  // namespace flipstrip::bmp
