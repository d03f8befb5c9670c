/*
 * Builds synthetic sprite-sheet PNGs entirely in memory for the benchmarks. SpritePixel gives each
 * pixel a floating-point RGBA value. Rgba and Palette lay those values out as the file stores
 * them, each with its own generator seeded with 7, so every run yields the same bytes. Encode
 * passes a Picture through libpng's writer into a growing byte vector, and the two public makers
 * combine these steps.
 */
#include "png_bench_files.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

namespace flipstrip::bench {

namespace {

// Rows hold height equal-length rows back to back; Encode recovers one row's length by dividing by
// height.
struct Picture {
  std::uint32_t width, height;
  int colourType, bitDepth;
  std::vector<std::uint8_t> rows;  // as stored, big-endian samples
  std::vector<png_color> palette;
  std::vector<png_byte> alphas;
};

// One frame of side × side at (x, y) of the sheet: a disc whose size, colours and edge depend on the
// frame, shaded across, fading out over its last pixel, with a little noise in red.
void SpritePixel(std::uint32_t x, std::uint32_t y, std::uint32_t side, std::mt19937& random, double rgba[4]) {
  const std::uint32_t column = x / side, row = y / side;
  const double half = side / 2.0;
  const double dx = x % side + 0.5 - half, dy = y % side + 0.5 - half;
  // Radius ranges from half of half to 0.86 of half by frame; column 1, row 0 gives 7 % 10 = 7, so
  // side 64 gives 32 × 0.78 = 24.96.
  const double radius = half * (0.5 + 0.4 * ((column * 7 + row * 13) % 10) / 10.0);
  const double distance = std::sqrt(dx * dx + dy * dy);
  // Opaque up to one pixel inside the radius, then a linear ramp; distance 24.5 against radius
  // 24.96 gives alpha 0.46.
  const double alpha = std::clamp(radius - distance, 0.0, 1.0);
  // Returning before the noise draw means only covered pixels consume the generator.
  if (alpha == 0) {
    rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0;
    return;
  }
  const double noise = (int(random() % 5) - 2) / 255.0;
  rgba[0] = std::clamp(0.5 + 0.5 * std::sin(column + x * 0.05) + noise, 0.0, 1.0);
  rgba[1] = 0.5 + 0.5 * std::cos(row + y * 0.04);
  rgba[2] = std::clamp(1 - distance / half, 0.0, 1.0);
  rgba[3] = alpha;
}

Picture Rgba(std::uint32_t width, std::uint32_t height, std::uint32_t side, int bitDepth) {
  Picture picture{width, height, PNG_COLOR_TYPE_RGBA, bitDepth, {}, {}, {}};
  const std::size_t bytesPerSample = std::size_t(bitDepth / 8);
  picture.rows.resize(std::size_t(width) * height * 4 * bytesPerSample);
  std::mt19937 random(7);
  std::uint8_t* out = picture.rows.data();
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      double rgba[4];
      SpritePixel(x, y, side, random, rgba);
      for (const double sample : rgba) {
        if (bitDepth == 8) {
          *out++ = std::uint8_t(std::lround(sample * 255));
        } else {
          // High byte first, the big-endian order PNG stores 16-bit samples in.
          const auto value = std::uint16_t(std::lround(sample * 65535));
          *out++ = std::uint8_t(value >> 8);
          *out++ = std::uint8_t(value);
        }
      }
    }
  return picture;
}

// The same sheet quantised to a 3-3-2 palette, entry 0 transparent.
Picture Palette(std::uint32_t width, std::uint32_t height, std::uint32_t side) {
  // The one-entry tRNS makes index 0 fully transparent; indices past its end count as opaque under
  // PNG's rules.
  Picture picture{width, height, PNG_COLOR_TYPE_PALETTE, 8, {}, {}, {0}};
  for (int i = 0; i < 256; ++i)
    picture.palette.push_back({png_byte(i >> 5 << 5), png_byte((i >> 2 & 7) << 5), png_byte((i & 3) << 6)});
  picture.rows.resize(std::size_t(width) * height);
  std::mt19937 random(7);
  std::uint8_t* out = picture.rows.data();
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      double rgba[4];
      SpritePixel(x, y, side, random, rgba);
      const auto level = [&](int c, int bits) { return int(std::lround(rgba[c] * ((1 << bits) - 1))); };
      *out++ = rgba[3] < 0.5 ? 0 : std::uint8_t(std::max(1, level(0, 3) << 5 | level(1, 3) << 2 | level(2, 2)));
    }
  return picture;
}

std::vector<std::uint8_t> Encode(const Picture& picture) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<std::uint8_t> file;
  // libpng reports errors by jumping back here, so the structs are freed before throwing.
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng cannot encode the benchmark picture");
  }
  png_set_write_fn(
      png, &file,
      [](png_structp p, png_bytep data, std::size_t length) {
        auto& out = *static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
        out.insert(out.end(), data, data + length);
      },
      nullptr);
  png_set_IHDR(png, info, picture.width, picture.height, picture.bitDepth, picture.colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!picture.palette.empty()) png_set_PLTE(png, info, picture.palette.data(), int(picture.palette.size()));
  if (!picture.alphas.empty()) png_set_tRNS(png, info, picture.alphas.data(), int(picture.alphas.size()), nullptr);
  png_write_info(png, info);
  // For example 16384 bytes for 4096-wide RGBA at 8 bits, 32768 at 16 bits, 4096 with a palette.
  const std::size_t rowBytes = picture.rows.size() / picture.height;
  for (std::uint32_t y = 0; y < picture.height; ++y) png_write_row(png, picture.rows.data() + rowBytes * y);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return file;
}

}  // namespace

std::vector<PngBenchFile> MakePngBenchFiles() {
  constexpr std::uint32_t kSide = 4096;
  return {
      {"rgba8_4096", Encode(Rgba(kSide, kSide, 64, 8))},
      {"rgba16_4096", Encode(Rgba(kSide, kSide, 64, 16))},
      {"pal8_4096", Encode(Palette(kSide, kSide, 64))},
      {"strip_524x29", Encode(Rgba(524, 29, 29, 8))},
  };
}

std::vector<std::uint8_t> MakeRgbaSheet(std::uint32_t width, std::uint32_t height) {
  return Encode(Rgba(width, height, 64, 8));
}

}  // namespace flipstrip::bench
