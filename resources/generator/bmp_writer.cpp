/*
 * Writes the 24-bit BMP byte by byte: file header, info header, then the image's rows from the
 * bottom one upward, each pixel as blue, green, red with its alpha dropped. Every multi-byte field
 * goes through AppendLittleEndian.
 */
#include "bmp_writer.h"

#include <cstdint>

namespace flipstrip::pictures {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint16_t kBitsPerPixel = 24;
constexpr std::uint32_t kUncompressed = 0;
// 72 dots per inch, the resolution paint programs write by default.
constexpr std::uint32_t kPixelsPerMetre = 2835;

// Writes the low byteCount bytes least significant first: 2835 over four bytes becomes 0x13, 0x0B,
// 0, 0. With value 0 it writes that many zero bytes, which is how row padding is added.
void AppendLittleEndian(QByteArray& bytes, std::uint32_t value, int byteCount) {
  for (int i = 0; i < byteCount; ++i) {
    bytes.append(static_cast<char>((value >> (8 * i)) & 0xFFu));
  }
}

}  // namespace

QByteArray EncodeBmp24(const QImage& image) {
  const auto width = static_cast<std::uint32_t>(image.width());
  const auto height = static_cast<std::uint32_t>(image.height());
  // Rounds each row up to a multiple of four bytes: width 5 gives 15 bytes rounded to 16 (one
  // padding byte); width 32 gives 96 and no padding.
  const std::uint32_t rowBytes = (width * 3 + 3) / 4 * 4;
  const std::uint32_t pixelBytes = rowBytes * height;
  const std::uint32_t pixelOffset = kFileHeaderSize + kInfoHeaderSize;

  QByteArray bytes;
  bytes.reserve(static_cast<qsizetype>(pixelOffset + pixelBytes));
  bytes.append("BM");
  // The file size counts both headers (54 bytes) and all padded rows.
  AppendLittleEndian(bytes, pixelOffset + pixelBytes, 4);
  AppendLittleEndian(bytes, 0, 4);  // two reserved words
  AppendLittleEndian(bytes, pixelOffset, 4);

  AppendLittleEndian(bytes, kInfoHeaderSize, 4);
  AppendLittleEndian(bytes, width, 4);
  AppendLittleEndian(bytes, height, 4);  // positive: rows stored bottom-up
  AppendLittleEndian(bytes, 1, 2);       // one colour plane
  AppendLittleEndian(bytes, kBitsPerPixel, 2);
  AppendLittleEndian(bytes, kUncompressed, 4);
  AppendLittleEndian(bytes, pixelBytes, 4);
  AppendLittleEndian(bytes, kPixelsPerMetre, 4);
  AppendLittleEndian(bytes, kPixelsPerMetre, 4);
  AppendLittleEndian(bytes, 0, 4);  // no palette
  AppendLittleEndian(bytes, 0, 4);  // every colour important

  const std::uint32_t padding = rowBytes - width * 3;
  // Runs from the last row to the first, matching the positive height written into the info
  // header.
  for (int y = image.height() - 1; y >= 0; --y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      bytes.append(static_cast<char>(qBlue(pixel)));
      bytes.append(static_cast<char>(qGreen(pixel)));
      bytes.append(static_cast<char>(qRed(pixel)));
    }
    AppendLittleEndian(bytes, 0, static_cast<int>(padding));
  }
  return bytes;
}

}  // namespace flipstrip::pictures
