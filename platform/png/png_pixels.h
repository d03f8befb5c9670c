#pragma once

#include <array>
#include <cstdint>

#include "platform/palette_rows.h"
#include "platform/pixel_buffer.h"

// Turning a PNG's stored rows into straight pixels. Knows nothing of libpng: it reads rows as the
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

// Reads every picture by one rule: samples as stored, each pixel straight, its colour and alpha as
// the file has them in 8 bits (samples under 8 bits widened by round(c·255 / maxc)); a pixel without
// alpha has alpha 0xFF, a palette entry takes its tRNS alpha (8-bit), a palette index past the
// palette is opaque black, and a pixel of alpha 0 (a grey or RGB pixel equal to the key among them)
// is 0x00000000, its colour never shown. 16-bit samples are used whole, never cut to 8 bits first:
// alpha round(a·255 / 65535), and each colour round(c·255 / 65535) unless the pixel would then show
// otherwise than its 16 bits do, premultiplied with a single rounding (round(c·a·255 / 65535²),
// over black), when it is the nearest colour that shows so.
class RowConverter {
 public:
  // With streaming, palette, 8-bit grey and 8-bit RGBA rows go out with streaming stores (see
  // pixel_stores.h), for a picture too large to stay in the caches: the caller holds a
  // StreamingFence while it converts.
  RowConverter(SampleFormat format, const ColourChunks& colours, bool streaming = false);

  // Converts the first count pixels of a stored row into out (straight 0xAARRGGBB); true when
  // every one of them is opaque.
  bool Convert(const std::uint8_t* stored, std::uint32_t count, TPixel* out) const {
    return convert_(*this, stored, count, out);
  }

 private:
  using Function = bool (*)(const RowConverter&, const std::uint8_t*, std::uint32_t, TPixel*);

  template <int kBits>
  static bool Lookup(const RowConverter& self, const std::uint8_t* stored, std::uint32_t count, TPixel* out);
  template <bool kStreaming>
  static bool Lookup8(const RowConverter& self, const std::uint8_t* stored, std::uint32_t count, TPixel* out);
  static bool Rgb8(const RowConverter& self, const std::uint8_t* stored, std::uint32_t count, TPixel* out);
  static bool Rgb8Key(const RowConverter& self, const std::uint8_t* stored, std::uint32_t count, TPixel* out);
  static bool Rgb16(const RowConverter& self, const std::uint8_t* stored, std::uint32_t count, TPixel* out);
  static bool Grey16(const RowConverter& self, const std::uint8_t* stored, std::uint32_t count, TPixel* out);
  static bool GreyAlpha8(const RowConverter& self, const std::uint8_t* stored, std::uint32_t count, TPixel* out);
  static bool GreyAlpha16(const RowConverter& self, const std::uint8_t* stored, std::uint32_t count, TPixel* out);
  template <bool kStreaming>
  static bool Rgba8(const RowConverter& self, const std::uint8_t* stored, std::uint32_t count, TPixel* out);
  static bool Rgba16(const RowConverter& self, const std::uint8_t* stored, std::uint32_t count, TPixel* out);

  Function convert_ = nullptr;
  // Every pixel a sample of up to 8 bits can be: palette entries, or grey levels with the key
  // transparent.
  std::array<TPixel, 256> lookup_{};
  PaletteRows lookupRows_;  // lookup_ for 8-bit samples
  bool hasKey_ = false;
  std::array<std::uint16_t, 3> key_{};  // grey in [0], or red, green, blue
};

}  // namespace flipstrip::png
