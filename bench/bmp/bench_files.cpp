/*
 * Builds the decode benchmark's BMP files in memory, each a V5-headed file of random pixels with
 * the decode targets it is held to. MakeFile lays out both headers, the palette and the pixel
 * bytes, while StrideOf, RandomBytes, RandomPalette and MixedRuns supply the rows. MakeBenchFiles
 * draws everything from one generator with a fixed seed, so every run decodes the same bytes. The
 * generator is shared, so the order of the files' creation decides each file's contents.
 */
#include "bench_files.h"

#include <algorithm>
#include <random>

#include "tests/support/byte_writer.h"

namespace flipstrip::bench {

namespace {

constexpr std::int32_t kLargeSide = 4096;
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kV5HeaderSize = 124;
constexpr std::size_t kFileHeaderSize = 14;

struct Masks {
  std::uint32_t red, green, blue;
};

// A V5 header: what current writers produce; its masks count only with the bit-fields compression.
std::vector<std::uint8_t> MakeFile(std::int32_t width, std::int32_t height, std::uint16_t bits,
                                   std::uint32_t compression, Masks masks, const std::vector<std::uint32_t>& palette,
                                   const std::vector<std::uint8_t>& pixels) {
  // With a 256-entry palette this is 14 + 124 + 1024 = 1162.
  const std::size_t pixelOffset = kFileHeaderSize + kV5HeaderSize + palette.size() * 4;
  testing::ByteWriter out;
  out.U8('B');
  out.U8('M');
  out.U32(std::uint32_t(pixelOffset + pixels.size()));
  out.U32(0);
  out.U32(std::uint32_t(pixelOffset));
  out.U32(kV5HeaderSize);
  out.U32(std::uint32_t(width));
  out.U32(std::uint32_t(height));
  out.U16(1);
  out.U16(bits);
  out.U32(compression);
  out.U32(std::uint32_t(pixels.size()));
  out.U32(2835);  // 72 dpi
  out.U32(2835);
  out.U32(std::uint32_t(palette.size()));
  out.U32(0);
  out.U32(masks.red);
  out.U32(masks.green);
  out.U32(masks.blue);
  // The fields written so far end at byte 66. The remaining 72 bytes of the V5 header, from the
  // alpha mask on, are zero.
  out.Zeros(kFileHeaderSize + kV5HeaderSize - out.Size());
  for (const std::uint32_t colour : palette) out.U32(colour);
  out.Bytes(pixels);
  return out.Take();
}

// Rows are padded to a multiple of 4 bytes. For example, width 5 at 24 bits gives (120 + 31) / 32
// × 4 = 16 bytes for 15 bytes of pixels.
std::size_t StrideOf(std::int32_t width, int bits) { return (std::size_t(width) * std::size_t(bits) + 31) / 32 * 4; }

std::vector<std::uint8_t> RandomBytes(std::size_t count, std::mt19937& random) {
  std::vector<std::uint8_t> bytes(count);
  std::generate(bytes.begin(), bytes.end(), [&] { return std::uint8_t(random()); });
  return bytes;
}

std::vector<std::uint8_t> Rgb24(std::int32_t width, std::int32_t height, std::mt19937& random) {
  return MakeFile(width, height, 24, kRgb, {}, {}, RandomBytes(StrideOf(width, 24) * std::size_t(height), random));
}

std::vector<std::uint32_t> RandomPalette(std::mt19937& random) {
  std::vector<std::uint32_t> palette(256);
  // The top byte of each entry stays zero and the low three bytes are colour.
  std::generate(palette.begin(), palette.end(), [&] { return std::uint32_t(random()) & 0xFFFFFF; });
  return palette;
}

// Rows of runs and absolute runs, each 1 to 32 pixels long, in random order, then the end codes.
std::vector<std::uint8_t> MixedRuns(std::int32_t width, std::int32_t height, std::mt19937& random) {
  std::vector<std::uint8_t> stream;
  std::uniform_int_distribution<std::int32_t> length(1, 32);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width;) {
      // The count is clipped at the row's end, so no run crosses into the next row.
      const std::int32_t count = std::min(length(random), width - x);
      // An absolute run needs at least 3 pixels, since 0 followed by 0, 1 or 2 is an escape code
      // in RLE8.
      if (count >= 3 && random() % 2 == 0) {
        stream.insert(stream.end(), {0, std::uint8_t(count)});
        for (std::int32_t i = 0; i < count; ++i) stream.push_back(std::uint8_t(random()));
        // An absolute run of odd length is padded to an even number of bytes.
        if (count % 2 != 0) stream.push_back(0);
      } else {
        stream.insert(stream.end(), {std::uint8_t(count), std::uint8_t(random())});
      }
      x += count;
    }
    // End of line.
    stream.insert(stream.end(), {0, 0});
  }
  // End of bitmap, after the last row.
  stream.insert(stream.end(), {0, 1});
  return stream;
}

}  // namespace

std::vector<BenchFile> MakeBenchFiles() {
  std::mt19937 random(20240601);
  // Any random byte is a valid index, since each indexed file's palette has 2^bits entries.
  const auto pixels = [&](int bits) { return RandomBytes(StrideOf(kLargeSide, bits) * kLargeSide, random); };
  const auto bitFields = [&](int bits, Masks masks) {
    return MakeFile(kLargeSide, kLargeSide, std::uint16_t(bits), kBitFields, masks, {}, pixels(bits));
  };
  const auto indexed = [&](int bits) {
    std::vector<std::uint32_t> palette = RandomPalette(random);
    // Truncating the 256 random colours leaves 2, 16 or 256 entries.
    palette.resize(std::size_t{1} << bits);
    return MakeFile(kLargeSide, kLargeSide, std::uint16_t(bits), kRgb, {}, palette, pixels(bits));
  };
  const std::string rgb24 = "rgb24_4096";
  std::vector<BenchFile> files;
  files.push_back({rgb24, Rgb24(kLargeSide, kLargeSide, random), 1.3});
  // The fields are, in order: name, bytes, targetVsMemcpy, targetMicroseconds, peer and
  // targetVsPeer. Here the decode is held to 1.8 times memcpy and to no slower than rgb24_4096.
  files.push_back({"rgb32bf_4096", bitFields(32, {0xFF0000, 0xFF00, 0xFF}), 1.8, 0, rgb24, 1.0});
  files.push_back({"rgb32bf_xbgr_4096", bitFields(32, {0xFF000000, 0xFF0000, 0xFF00}), 1.8, 0, rgb24, 1.0});
  // This file has no targets and is timed for comparison only.
  files.push_back({"rgb32bf101010_4096", bitFields(32, {0x3FF00000, 0xFFC00, 0x3FF})});
  files.push_back({"rgb16bf565_4096", bitFields(16, {0xF800, 0x07E0, 0x001F}), 1.8});
  files.push_back({"rgb16bf555_4096", bitFields(16, {0x7C00, 0x03E0, 0x001F}), 1.8});
  files.push_back({"pal8_4096", indexed(8), 1.8, 0, rgb24, 1.1});
  files.push_back({"pal4_4096", indexed(4), 1.8});
  files.push_back({"pal1_4096", indexed(1), 1.8});
  files.push_back({"rle8_4096",
                   MakeFile(kLargeSide, kLargeSide, 8, kRle8, {}, RandomPalette(random),
                            MixedRuns(kLargeSide, kLargeSide, random)),
                   4.0});
  // The small strip is held to an absolute 10 microseconds rather than to memcpy.
  files.push_back({"strip24_524x29", Rgb24(524, 29, random), 0, 10});
  return files;
}

}  // namespace flipstrip::bench
