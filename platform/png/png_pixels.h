#pragma once

#include <array>
#include <cstdint>

#include "platform/pixel_buffer.h"

// Turning a PNG's stored rows into opaque pixels. Knows nothing of libpng: it reads rows as the
// file stores them once unfiltered (16-bit samples big-endian, samples under 8 bits packed from the
// high bits down).
namespace flipstrip::png {

enum class ColourType : std::uint8_t { kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6 };

struct SampleFormat {
  ColourType colourType = ColourType::kRgba;
  int bitDepth = 8;  // bits per sample: 1, 2, 4, 8 or 16, as the colour type allows
};

// The colours the chunks beside the pixels give: PLTE, and tRNS as a palette's alphas or as the one
// grey or RGB colour that is transparent.
struct ColourChunks {
  struct Rgb {
    std::uint8_t red, green, blue;
  };
  std::array<Rgb, 256> palette{};
  int paletteSize = 0;
  std::array<std::uint8_t, 256> paletteAlpha{};  // entries past alphaCount are opaque
  int alphaCount = 0;
  bool hasKey = false;
  std::uint16_t keyGrey = 0, keyRed = 0, keyGreen = 0, keyBlue = 0;  // as stored, at the file's bit depth
};

// Shows every picture by one rule: samples as stored, each pixel put onto black with a single
// rounding, out = round(c·a·255 / (maxc·maxa)), where a pixel without alpha has a = maxa, a palette
// entry takes its tRNS alpha (8-bit), a grey or RGB pixel equal to the key has a = 0, and a palette
// index past the palette is black. 16-bit samples are used whole, never cut to 8 bits first.
class RowConverter {
 public:
  RowConverter(SampleFormat format, const ColourChunks& colours);

  // Converts the first count pixels of a stored row into out (0xFFRRGGBB).
  void Convert(const std::uint8_t* stored, std::uint32_t count, TPixel* out) const {
    convert_(*this, stored, count, out);
  }

 private:
  using Function = void (*)(const RowConverter&, const std::uint8_t*, std::uint32_t, TPixel*);

  template <int kBits>
  static void Lookup(const RowConverter& self, const std::uint8_t* stored, std::uint32_t count, TPixel* out);
  static void Rgb8(const RowConverter& self, const std::uint8_t* stored, std::uint32_t count, TPixel* out);
  static void Rgb8Key(const RowConverter& self, const std::uint8_t* stored, std::uint32_t count, TPixel* out);
  static void Rgb16(const RowConverter& self, const std::uint8_t* stored, std::uint32_t count, TPixel* out);
  static void Grey16(const RowConverter& self, const std::uint8_t* stored, std::uint32_t count, TPixel* out);
  static void GreyAlpha8(const RowConverter& self, const std::uint8_t* stored, std::uint32_t count, TPixel* out);
  static void GreyAlpha16(const RowConverter& self, const std::uint8_t* stored, std::uint32_t count, TPixel* out);
  static void Rgba8(const RowConverter& self, const std::uint8_t* stored, std::uint32_t count, TPixel* out);
  static void Rgba16(const RowConverter& self, const std::uint8_t* stored, std::uint32_t count, TPixel* out);

  Function convert_ = nullptr;
  // Every pixel a sample of up to 8 bits can be: palette entries, or grey levels with the key black.
  std::array<TPixel, 256> lookup_{};
  bool hasKey_ = false;
  std::array<std::uint16_t, 3> key_{};  // grey in [0], or red, green, blue
};

}  // namespace flipstrip::png
