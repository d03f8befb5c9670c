#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace flipstrip::bmp {

// How the stored pixels turn into colours.
enum class PixelEncoding {
  kIndexed,    // 1, 2, 4 or 8 bits per pixel, each an index into the palette
  kBgr24,      // 24 bits per pixel: blue, green, red
  kBitFields,  // 16 or 32 bits per pixel, the channels cut out by masks
  kRle4,       // 4-bit indices, run-length encoded
  kRle8,       // 8-bit indices, run-length encoded
  kRle24,      // 24-bit colours, run-length encoded (OS/2)
};

struct ChannelMasks {
  std::uint32_t red = 0;
  std::uint32_t green = 0;
  std::uint32_t blue = 0;
};

// The file header, the largest info header, the masks after a 40-byte one and the largest palette:
// everything the header stages read lies within this many bytes from the file's start.
inline constexpr std::size_t kMaxHeadBytes = 14 + 124 + 16 + 256 * 4;

// What the pixel stages need to know of a file, every part of it checked against the file's size:
// the palette lies inside the file, the pixels start inside it, and for stored (uncompressed) rows
// every row does too.
struct BmpLayout {
  std::int32_t width = 0;   // at least 1
  std::int32_t height = 0;  // at least 1; the sign of the stored height is in topDown
  bool topDown = false;
  int bitsPerPixel = 0;
  PixelEncoding encoding = PixelEncoding::kIndexed;
  ChannelMasks masks;  // kBitFields only
  std::size_t paletteOffset = 0;
  std::size_t paletteEntrySize = 0;  // 3 in OS/2 1.x files, 4 in the others
  std::size_t paletteEntries = 0;    // at most 256
  std::uint64_t pixelOffset = 0;
  std::uint64_t rowStride = 0;  // bytes from one stored row to the next, rows padded to 4 bytes
  std::uint64_t lastRowBytes = 0;  // the last stored row may lack its padding
};

// The header stages: file header, info header, bit-field masks, where the palette and the pixels
// lie. head holds the file's first bytes, min(fileSize, kMaxHeadBytes) of them. Refuses a bad or
// unsupported header as invalid, and a file that ends before its headers, its palette, its stored
// rows or its declared compressed data as cut. Allocates nothing.
BmpLayout ReadBmpLayout(std::span<const std::uint8_t> head, std::uint64_t fileSize);

}  // namespace flipstrip::bmp
