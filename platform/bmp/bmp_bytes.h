#pragma once

#include <cstdint>

#include "platform/bitmap.h"

// Little-endian reads from file bytes and the two pixels every stage writes. Callers check that the
// bytes are there; these helpers never look past the count they are named for.
namespace flipstrip::bmp {

inline constexpr TPixel kOpaque = 0xFF000000u;
// Pixels an RLE stream skips have no colour of their own; they are shown black.
inline constexpr TPixel kSkippedPixel = PixelOf(clBlack);

inline std::uint32_t Load16(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8;
}

inline std::uint32_t Load24(const std::uint8_t* bytes) { return Load16(bytes) | std::uint32_t{bytes[2]} << 16; }

inline std::uint32_t Load32(const std::uint8_t* bytes) { return Load24(bytes) | std::uint32_t{bytes[3]} << 24; }

// Blue, green, red in that order, as BMP stores a colour.
inline TPixel PixelFromBgr(const std::uint8_t* bytes) { return kOpaque | Load24(bytes); }

}  // namespace flipstrip::bmp
