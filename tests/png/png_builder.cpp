/*
 * Builds PNG files byte by byte from a PngImage, so tests can feed the reader files whose contents
 * they know. Scanlines packs the samples into rows, each after a filter byte of 0, in Adam7 pass
 * order when interlaced, and Compress deflates them with zlib. ChunksOf lays out IHDR, PLTE and
 * tRNS when given, one IDAT and IEND. WritePng adds the signature and frames each chunk with its
 * length and CRC. Between those steps a test can edit chunks or bytes, finding one with
 * OffsetOfChunk; DecodesTo and IsRefusedWith then run DecodePng and report the first difference or
 * the refusal.
 */
#include "png_builder.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "platform/png/png_reader.h"

namespace flipstrip::testing {

namespace {

// Most significant byte first, as PNG stores its numbers.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(value >> shift));
}

// Where each Adam7 pass's pixels lie: from column x of row y, every dx-th column of every dy-th row.
struct Pass {
  std::uint32_t x, y, dx, dy;
};
// Pass 1 takes every eighth column of every eighth row from (0, 0), and pass 7 takes every column
// of the odd rows.
constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                           {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

// Appends a filter byte and the pixels at the given columns of one row, packed as the file stores them.
void AppendRow(const PngImage& image, std::uint32_t y, const std::vector<std::uint32_t>& columns,
               std::vector<std::uint8_t>& out) {
  // Filter type 0 leaves the bytes as they are, so the reader's unfiltering is tested only for
  // this type here.
  out.push_back(0);
  const int channels = ChannelsOf(image.colourType);
  std::uint32_t bits = 0;
  std::uint32_t pending = 0;
  for (const std::uint32_t x : columns) {
    for (int c = 0; c < channels; ++c) {
      const std::uint16_t sample =
          image.samples.at((std::size_t(y) * image.width + x) * std::size_t(channels) + std::size_t(c));
      if (image.bitDepth == 16) {
        out.push_back(std::uint8_t(sample >> 8));
        out.push_back(std::uint8_t(sample));
      } else if (image.bitDepth == 8) {
        out.push_back(std::uint8_t(sample));
      } else {
        // Sub-byte samples fill a byte from its high bits: at depth 2 the samples 1, 2, 3 build
        // 0b011011.
        pending = pending << image.bitDepth | sample;
        bits += image.bitDepth;
        // Depths 1, 2 and 4 each divide 8, so bits reaches 8 exactly rather than passing it.
        if (bits == 8) {
          out.push_back(std::uint8_t(pending));
          pending = bits = 0;
        }
      }
    }
  }
  // A row's last partial byte is padded with zero bits at the bottom: 0b011011 shifted by 2 gives
  // 0x6C.
  if (bits > 0) out.push_back(std::uint8_t(pending << (8 - bits)));
}

}  // namespace

// Grey and palette pictures, and any unknown type, have one sample per pixel.
int ChannelsOf(std::uint8_t colourType) {
  switch (colourType) {
    case kRgb:
      return 3;
    case kGreyAlpha:
      return 2;
    case kRgba:
      return 4;
    default:
      return 1;
  }
}

std::vector<std::uint8_t> Ihdr(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth,
                               std::uint8_t colourType, std::uint8_t interlace) {
  std::vector<std::uint8_t> data;
  PutU32(data, width);
  PutU32(data, height);
  // Compression method and filter method are both 0, the only values PNG defines.
  data.insert(data.end(), {bitDepth, colourType, 0, 0, interlace});
  return data;
}

std::vector<std::uint8_t> Scanlines(const PngImage& image) {
  std::vector<std::uint8_t> out;
  std::vector<std::uint32_t> columns;
  if (!image.interlaced) {
    for (std::uint32_t x = 0; x < image.width; ++x) columns.push_back(x);
    for (std::uint32_t y = 0; y < image.height; ++y) AppendRow(image, y, columns, out);
    return out;
  }
  for (const Pass& pass : kAdam7) {
    columns.clear();
    for (std::uint32_t x = pass.x; x < image.width; x += pass.dx) columns.push_back(x);
    // A picture too narrow for a pass contributes no rows for it; a short picture gives none
    // through the row loop.
    if (columns.empty()) continue;
    for (std::uint32_t y = pass.y; y < image.height; y += pass.dy) AppendRow(image, y, columns, out);
  }
  return out;
}

std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t>& bytes) {
  // compressBound is zlib's worst case; compress then lowers size to the bytes actually written.
  uLongf size = compressBound(uLong(bytes.size()));
  std::vector<std::uint8_t> out(size);
  if (compress(out.data(), &size, bytes.data(), uLong(bytes.size())) != Z_OK) throw std::runtime_error("compress");
  out.resize(size);
  return out;
}

std::vector<Chunk> ChunksOf(const PngImage& image) {
  std::vector<Chunk> chunks = {
      {"IHDR", Ihdr(image.width, image.height, image.bitDepth, image.colourType, image.interlaced ? 1 : 0)}};
  if (!image.palette.empty()) chunks.push_back({"PLTE", image.palette});
  if (!image.trns.empty()) chunks.push_back({"tRNS", image.trns});
  chunks.push_back({"IDAT", Compress(Scanlines(image))});
  chunks.push_back({"IEND", {}});
  return chunks;
}

std::vector<std::uint8_t> WritePng(const std::vector<Chunk>& chunks) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const Chunk& chunk : chunks) {
    PutU32(out, std::uint32_t(chunk.data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), chunk.type.begin(), chunk.type.end());
    out.insert(out.end(), chunk.data.begin(), chunk.data.end());
    // The CRC covers the type and the data but not the length, which is why it starts at typeAt.
    PutU32(out, std::uint32_t(crc32(0, out.data() + typeAt, uInt(out.size() - typeAt))));
  }
  return out;
}

std::vector<std::uint8_t> BuildPng(const PngImage& image) { return WritePng(ChunksOf(image)); }

std::size_t OffsetOfChunk(const std::vector<std::uint8_t>& file, const std::string& type) {
  // The search starts after the eight-byte signature and steps over the length, type and CRC (12
  // bytes) plus each chunk's data.
  std::size_t at = 8;
  while (at + 8 <= file.size()) {
    const std::uint32_t length = std::uint32_t(file[at]) << 24 | std::uint32_t(file[at + 1]) << 16 |
                                 std::uint32_t(file[at + 2]) << 8 | file[at + 3];
    if (std::equal(type.begin(), type.end(), file.begin() + std::ptrdiff_t(at + 4))) return at;
    at += 12 + std::size_t(length);
  }
  throw std::runtime_error("no " + type + " chunk");
}

::testing::AssertionResult DecodesTo(std::span<const std::uint8_t> file, std::uint32_t width, std::uint32_t height,
                                     const std::vector<TPixel>& expected) {
  // Decoding over a buffer of the right size filled with a pixel no decoder writes shows any pixel
  // left unwritten.
  TBitmap out;
  out.SetSize(std::int32_t(width), std::int32_t(height));
  // Every pixel starts as kUnwrittenPixel, so a pixel the decoder skipped shows as a difference.
  std::fill_n(out.ScanLine(0), std::size_t(width) * std::size_t(height), kUnwrittenPixel);
  try {
    DecodePng(file, out);
  } catch (const Exception& error) {
    // A refusal becomes a failure that carries its message and the name of its reason.
    return ::testing::AssertionFailure() << "refused: " << error.Message() << " (" << NameOf(error.Reason()) << ")";
  }
  // A decoder that resized the bitmap fails here, before any pixel is compared.
  if (out.Width() != std::int32_t(width) || out.Height() != std::int32_t(height))
    return ::testing::AssertionFailure() << "size " << out.Width() << " x " << out.Height() << ", expected " << width
                                         << " x " << height;
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      const TPixel got = out.PixelAt(std::int32_t(x), std::int32_t(y));
      const TPixel want = expected.at(std::size_t(y) * width + x);
      if (got != want)
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << HexPixel(got) << ", expected " << HexPixel(want);
    }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult IsRefusedWith(std::span<const std::uint8_t> file, Refusal reason, const char* message) {
  // The common refusal check is given a call that decodes this file.
  return IsRefused([&](TBitmap& out) { DecodePng(file, out); }, reason, message);
}

}  // namespace flipstrip::testing
