/*
 * Assembles BMP file bytes from a BmpParts description and checks what the reader makes of them.
 * BuildBmp first works out where the pixels start, then writes the 14-byte file header, the info
 * header, the masks (after the header only when the header is under 52 bytes), the palette, the
 * gap and the pixels exactly as given. DecodesTo and IsRefusedFor pass bytes to DecodeBmp and turn
 * its result, or the Exception it throws, into a gtest AssertionResult.
 */
#include "bmp_builder.h"

#include <algorithm>
#include <utility>

#include "platform/bmp/bmp_reader.h"
#include "platform/exceptions.h"
#include "tests/support/byte_writer.h"

namespace flipstrip::testing {

namespace {

constexpr std::size_t kFileHeaderSize = 14;

// 52 bytes is the 40 bytes of info fields plus three 4-byte masks.
bool MasksInsideHeader(const BmpParts& parts) { return parts.headerSize >= 52; }

std::size_t PaletteEntrySize(const BmpParts& parts) { return parts.headerSize == kCoreHeader ? 3 : 4; }

void WriteInfoHeader(ByteWriter& out, const BmpParts& parts) {
  out.U32(parts.headerSize);
  if (parts.headerSize == kCoreHeader) {
    out.U16(std::uint16_t(parts.width));
    out.U16(std::uint16_t(parts.height));
    out.U16(parts.planes);
    out.U16(parts.bitsPerPixel);
    return;
  }
  // Fields a short OS/2 2.x header leaves out are simply not written.
  ByteWriter fields;
  fields.U32(std::uint32_t(parts.width));
  fields.U32(std::uint32_t(parts.height));
  fields.U16(parts.planes);
  fields.U16(parts.bitsPerPixel);
  fields.U32(parts.compression);
  // A test sets 0 here to leave the data size undeclared, as the run-length truncation cases do.
  fields.U32(parts.imageSize.value_or(std::uint32_t(parts.pixels.size())));
  fields.Zeros(8);  // resolution
  fields.U32(parts.colorsUsed);
  fields.U32(0);  // important colours
  if (MasksInsideHeader(parts))
    for (const std::uint32_t mask : parts.masks) fields.U32(mask);
  // Every field is written at full length, then the body is cut or zero-padded to headerSize minus
  // the size word already written: a 16-byte header keeps only width, height, planes and bit count
  // (4 + 4 + 2 + 2 = 12), and a 124-byte header gets zeros after its masks.
  std::vector<std::uint8_t> body = fields.Take();
  body.resize(parts.headerSize - 4);
  out.Bytes(body);
}

std::size_t PixelOffsetOf(const BmpParts& parts) {
  // With the default 24-bit parts this is 14 + 40 = 54; three masks after a 40-byte header make it
  // 66.
  const std::size_t masks = MasksInsideHeader(parts) ? 0 : parts.masks.size() * 4;
  return kFileHeaderSize + parts.headerSize + masks + parts.palette.size() * PaletteEntrySize(parts) + parts.gap;
}

}  // namespace

std::vector<std::uint8_t> BuildBmp(const BmpParts& parts) {
  const std::size_t pixelOffset = PixelOffsetOf(parts);
  ByteWriter out;
  out.U8('B');
  out.U8('M');
  // The declared file size follows the layout even when pixelOffset is overridden.
  out.U32(std::uint32_t(pixelOffset + parts.pixels.size()));
  out.U32(0);
  // Overriding only this word moves where the reader looks for pixels while every byte of the
  // layout stays in place.
  out.U32(parts.pixelOffset.value_or(std::uint32_t(pixelOffset)));
  WriteInfoHeader(out, parts);
  if (!MasksInsideHeader(parts))
    for (const std::uint32_t mask : parts.masks) out.U32(mask);
  for (const std::uint32_t colour : parts.palette) {
    out.U8(std::uint8_t(colour));
    out.U8(std::uint8_t(colour >> 8));
    out.U8(std::uint8_t(colour >> 16));
    // The fourth byte of a palette entry is written as zero.
    if (PaletteEntrySize(parts) == 4) out.U8(0);
  }
  out.Zeros(parts.gap);
  out.Bytes(parts.pixels);
  return out.Take();
}

::testing::AssertionResult DecodesTo(std::span<const std::uint8_t> file, std::int32_t width, std::int32_t height,
                                     const std::vector<TPixel>& expected) {
  // Decoding over a buffer of the right size filled with a pixel no decoder writes (its alpha is
  // 0) shows any pixel left unwritten.
  TBitmap out;
  out.SetSize(width, height);
  std::fill_n(out.ScanLine(0), std::size_t(width) * std::size_t(height), kUnwrittenPixel);
  try {
    DecodeBmp(file, out);
  } catch (const Exception& error) {
    return ::testing::AssertionFailure() << "refused: " << error.Message();
  }
  if (out.Width() != width || out.Height() != height)
    return ::testing::AssertionFailure() << "size " << out.Width() << " x " << out.Height() << ", expected " << width
                                         << " x " << height;
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) {
      // at() throws if expected holds fewer than width × height pixels, rather than reading past
      // it.
      const TPixel want = expected.at(std::size_t(y) * std::size_t(width) + std::size_t(x));
      if (out.PixelAt(x, y) != want)
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << HexPixel(out.PixelAt(x, y))
                                             << ", expected " << HexPixel(want);
    }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult IsRefusedFor(std::span<const std::uint8_t> file, Refusal reason, const char* message) {
  // The lambda captures file by reference and decodes into whatever bitmap IsRefused passes it.
  return IsRefused([&](TBitmap& out) { DecodeBmp(file, out); }, reason, message);
}

}  // namespace flipstrip::testing
