// What stored samples become: every colour type and bit depth, transparency, interlacing, and the
// one rule, each pixel straight as the file has it (16-bit ones as near as showing them exactly as
// their 16 bits, round(c·a·255 / 65535²) over black, allows), checked against its own arithmetic;
// and whether the picture says it is opaque.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/png/png_reader.h"
#include "png_builder.h"
#include "tests/support/vector_levels.h"

namespace flipstrip::testing {
namespace {

// A row of one colour type and depth: its samples and the pixels they must show.
struct PixelCase {
  std::string name;
  PngImage image;
  std::vector<TPixel> expected;
};

void PrintTo(const PixelCase& pixelCase, std::ostream* out) { *out << pixelCase.name; }

PngImage Row(std::uint8_t colourType, std::uint8_t bitDepth, std::vector<std::uint16_t> samples) {
  const auto width = std::uint32_t(samples.size() / std::size_t(ChannelsOf(colourType)));
  return {.width = width, .colourType = colourType, .bitDepth = bitDepth, .samples = std::move(samples)};
}

PngImage WithTrns(PngImage image, std::vector<std::uint8_t> trns) {
  image.trns = std::move(trns);
  return image;
}

PngImage WithPalette(PngImage image, std::vector<std::uint8_t> palette, std::vector<std::uint8_t> trns = {}) {
  image.palette = std::move(palette);
  image.trns = std::move(trns);
  return image;
}

// Three entries: the second half transparent, the third without an alpha of its own.
const std::vector<std::uint8_t> kThreeEntries = {10, 20, 30, 200, 100, 50, 1, 2, 3};
const std::vector<std::uint8_t> kPaletteAlpha = {255, 128};

std::vector<PixelCase> PixelCases() {
  return {
      {"Grey1", Row(kGrey, 1, {0, 1}), {0xFF000000, 0xFFFFFFFF}},
      {"Grey2", Row(kGrey, 2, {0, 1, 2, 3}), {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}},
      {"Grey4", Row(kGrey, 4, {0, 5, 15}), {0xFF000000, 0xFF555555, 0xFFFFFFFF}},
      {"Grey8", Row(kGrey, 8, {0, 0x7F, 0xFF}), {0xFF000000, 0xFF7F7F7F, 0xFFFFFFFF}},
      // Cut to 8 bits first, 0xFF00 would show as 0xFF and 0x01FF as 0x01.
      {"Grey16",
       Row(kGrey, 16, {0, 0xFF00, 0x01FF, 0x00FF, 0xFFFF}),
       {0xFF000000, 0xFFFEFEFE, 0xFF020202, 0xFF010101, 0xFFFFFFFF}},
      {"Grey2Key", WithTrns(Row(kGrey, 2, {2, 3, 1}), {0, 2}), {0x00000000, 0xFFFFFFFF, 0xFF555555}},
      {"Grey8Key", WithTrns(Row(kGrey, 8, {0x40, 0x41}), {0, 0x40}), {0x00000000, 0xFF414141}},
      {"Grey16Key", WithTrns(Row(kGrey, 16, {0x1234, 0x1235}), {0x12, 0x34}), {0x00000000, 0xFF121212}},
      {"Rgb8", Row(kRgb, 8, {1, 2, 3, 0xFF, 0x80, 0}), {0xFF010203, 0xFFFF8000}},
      {"Rgb8Key", WithTrns(Row(kRgb, 8, {1, 2, 3, 1, 2, 4}), {0, 1, 0, 2, 0, 3}), {0x00000000, 0xFF010204}},
      {"Rgb16", Row(kRgb, 16, {0xFF00, 0x01FF, 0xFFFF}), {0xFFFE02FF}},
      {"Rgb16Key",
       WithTrns(Row(kRgb, 16, {0xFF00, 0x01FF, 0xFFFF, 0xFF00, 0x01FF, 0xFFFE}), {0xFF, 0, 1, 0xFF, 0xFF, 0xFF}),
       {0x00000000, 0xFFFE02FF}},
      {"Palette1", WithPalette(Row(kPalette, 1, {0, 1}), kThreeEntries), {0xFF0A141E, 0xFFC86432}},
      {"Palette2",
       WithPalette(Row(kPalette, 2, {2, 1, 3}), kThreeEntries, kPaletteAlpha),
       {0xFF010203, 0x80C86432, 0xFF000000}},
      {"Palette4",
       WithPalette(Row(kPalette, 4, {1, 0, 15}), kThreeEntries, kPaletteAlpha),
       {0x80C86432, 0xFF0A141E, 0xFF000000}},
      {"Palette8",
       WithPalette(Row(kPalette, 8, {0, 1, 2, 200}), kThreeEntries, kPaletteAlpha),
       {0xFF0A141E, 0x80C86432, 0xFF010203, 0xFF000000}},
      // Runs of eight, a mixed eight, then four and three: every stride a row is taken in.
      {"Palette8Runs",
       WithPalette(Row(kPalette, 8, {1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 2, 200, 1, 1, 1, 1, 2, 2, 2, 2, 0, 1, 2}),
                   kThreeEntries, kPaletteAlpha),
       {0x80C86432, 0x80C86432, 0x80C86432, 0x80C86432, 0x80C86432, 0x80C86432, 0x80C86432, 0x80C86432,
        0xFF0A141E, 0x80C86432, 0xFF010203, 0xFF000000, 0x80C86432, 0x80C86432, 0x80C86432, 0x80C86432,
        0xFF010203, 0xFF010203, 0xFF010203, 0xFF010203, 0xFF0A141E, 0x80C86432, 0xFF010203}},
      {"GreyAlpha8", Row(kGreyAlpha, 8, {200, 128, 255, 0, 77, 255}), {0x80C8C8C8, 0x00000000, 0xFF4D4D4D}},
      // Cut to 8 bits first, both would show one level darker.
      {"GreyAlpha16",
       Row(kGreyAlpha, 16, {0x42C6, 0x5EB6, 0x00FF, 0xFFFF, 0xFFFF, 0}),
       {0x5E434343, 0xFF010101, 0x00000000}},
      {"Rgba8",
       Row(kRgba, 8, {200, 100, 50, 128, 10, 20, 30, 0, 10, 20, 30, 255}),
       {0x80C86432, 0x00000000, 0xFF0A141E}},
      // Cut to 8 bits first, red would show as 0x98; 0xF2 shows as 0x97, so red is 0xF1.
      {"Rgba16",
       Row(kRgba, 16, {0xF2B7, 0x42C6, 0xFFFF, 0xA030, 0x00FF, 0x01FF, 0xFF00, 0xFFFF, 9, 9, 9, 0}),
       {0xA0F143FF, 0xFF0102FE, 0x00000000}},
  };
}

class PngPixels : public ::testing::TestWithParam<PixelCase> {};

// The colour and the alpha as the file has them.
TEST_P(PngPixels, AreTheStoredSamplesStraight) {
  const PixelCase& pixelCase = GetParam();
  EXPECT_TRUE(DecodesTo(BuildPng(pixelCase.image), pixelCase.image.width, 1, pixelCase.expected));
}

// The same samples interlaced show the same pixels.
TEST_P(PngPixels, ShowTheSameInterlaced) {
  PngImage image = GetParam().image;
  image.interlaced = true;
  EXPECT_TRUE(DecodesTo(BuildPng(image), image.width, 1, GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(ColourTypes, PngPixels, ::testing::ValuesIn(PixelCases()),
                         [](const auto& info) { return info.param.name; });

// round(n / d) for the rule's exact fraction; d is odd in every use, so there is no tie to break.
std::uint32_t Rounded(std::uint64_t numerator, std::uint64_t denominator) {
  return std::uint32_t((2 * numerator + denominator) / (2 * denominator));
}

TEST(PngCompositing, EveryEightBitGreyAndAlphaPair) {
  PngImage image{.width = 256, .height = 256, .colourType = kGreyAlpha, .bitDepth = 8};
  std::vector<TPixel> expected;
  for (std::uint32_t alpha = 0; alpha < 256; ++alpha)
    for (std::uint32_t grey = 0; grey < 256; ++grey) {
      image.samples.insert(image.samples.end(), {std::uint16_t(grey), std::uint16_t(alpha)});
      expected.push_back(alpha == 0 ? 0 : alpha << 24 | grey * 0x010101u);
    }
  EXPECT_TRUE(DecodesTo(BuildPng(image), 256, 256, expected));
}

// Colours and alphas of every pair, twice: a row to each alpha, so that runs of opaque and of
// transparent pixels occur, then the alphas turning with the colour, so that neighbours differ.
// Red, green and blue differ too, so a lane mixed up in a wide loop shows.
TEST(PngCompositing, EveryEightBitColourAndAlphaPair) {
  PngImage image{.width = 256, .height = 512, .colourType = kRgba, .bitDepth = 8};
  std::vector<TPixel> expected;
  for (std::uint32_t y = 0; y < 512; ++y)
    for (std::uint32_t c = 0; c < 256; ++c) {
      const std::uint32_t alpha = y < 256 ? y : (y + c) & 0xFF;
      const std::uint32_t red = c, green = 255 - c, blue = c ^ 0x5A;
      image.samples.insert(image.samples.end(),
                           {std::uint16_t(red), std::uint16_t(green), std::uint16_t(blue), std::uint16_t(alpha)});
      expected.push_back(alpha == 0 ? 0 : alpha << 24 | red << 16 | green << 8 | blue);
    }
  EXPECT_TRUE(DecodesTo(BuildPng(image), 256, 512, expected));
}

// A 16-bit colour's 8-bit straight colour at 8-bit alpha alpha (1 to 254), found by trying every
// one: of those that show over black as the 16 bits do, round(c·a·255 / 65535²), the nearest to
// round(c·255 / 65535).
std::uint32_t StraightOfSixteen(std::uint64_t c, std::uint64_t a, std::uint32_t alpha) {
  const std::uint32_t shown = Rounded(c * a * 255, 65535ull * 65535), cut = Rounded(c * 255, 65535);
  std::uint32_t best = 256;
  for (std::uint32_t colour = 0; colour < 256; ++colour) {
    const auto distance = [cut](std::uint32_t x) { return x > cut ? x - cut : cut - x; };
    if (Rounded(colour * alpha, 255) == shown && (best == 256 || distance(colour) < distance(best))) best = colour;
  }
  return best;
}

TEST(PngCompositing, SixteenBitSamplesAreUsedWhole) {
  std::mt19937 random(1234);
  std::uniform_int_distribution<std::uint32_t> sample(0, 0xFFFF);
  // The alphas where a shortcut could go wrong, then any.
  std::vector<std::uint16_t> alphas = {0, 1, 128, 129, 2, 0x7FFF, 0x8000, 0xFF7F, 0xFF80, 0xFFFE, 0xFFFF};
  while (alphas.size() < 64 * 64) alphas.push_back(std::uint16_t(sample(random)));
  PngImage image{.width = 64, .height = 64, .colourType = kRgba, .bitDepth = 16};
  std::vector<TPixel> expected;
  for (const std::uint16_t a : alphas) {
    const std::uint32_t alpha = Rounded(std::uint64_t(a) * 255, 65535);
    TPixel pixel = alpha << 24;
    for (int shift = 16; shift >= 0; shift -= 8) {
      const std::uint32_t c = sample(random);
      image.samples.push_back(std::uint16_t(c));
      const std::uint32_t colour = a == 0xFFFF ? Rounded(std::uint64_t(c) * 255, 65535) : StraightOfSixteen(c, a, alpha);
      pixel |= colour << shift;
    }
    image.samples.push_back(a);
    expected.push_back(alpha == 0 ? 0 : pixel);
  }
  EXPECT_TRUE(DecodesTo(BuildPng(image), 64, 64, expected));
}

// Pictures large enough that their rows go out with streaming stores, of an odd width so that rows
// start at every alignment: a palette with alphas, and RGBA, at every vector level.
TEST(PngCompositing, LargePicturesAreWrittenWholeAtEveryVectorLevel) {
  constexpr std::uint32_t kWidth = 517, kHeight = 520;  // over a mebibyte of pixels
  std::mt19937 random(99);
  PngImage palette{.width = kWidth, .height = kHeight, .colourType = kPalette, .bitDepth = 8};
  std::vector<TPixel> entries(256, 0xFF000000u);  // 200 entries: the indices past them are black
  for (std::uint32_t i = 0; i < 200; ++i) {
    const std::uint32_t red = random() & 0xFF, green = random() & 0xFF, blue = random() & 0xFF;
    const std::uint32_t alpha = i < 150 ? random() & 0xFF : 255;
    palette.palette.insert(palette.palette.end(), {std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue)});
    if (i < 150) palette.trns.push_back(std::uint8_t(alpha));
    entries[i] = alpha == 0 ? 0 : alpha << 24 | red << 16 | green << 8 | blue;
  }
  std::vector<TPixel> paletteExpected;
  // Runs of one index, as a sprite's background has, between stretches of any.
  for (std::uint32_t i = 0; i < kWidth * kHeight; ++i) {
    const std::uint32_t index = i / 97 % 3 == 0 ? 7 : random() & 0xFF;
    palette.samples.push_back(std::uint16_t(index));
    paletteExpected.push_back(entries[index]);
  }
  PngImage rgba{.width = kWidth, .height = kHeight, .colourType = kRgba, .bitDepth = 8};
  std::vector<TPixel> rgbaExpected;
  for (std::uint32_t i = 0; i < kWidth * kHeight; ++i) {
    const std::uint32_t red = random() & 0xFF, green = random() & 0xFF, blue = random() & 0xFF;
    const std::uint32_t alpha = i / 61 % 3 == 0 ? 255 : i / 61 % 3 == 1 ? 0 : random() & 0xFF;
    rgba.samples.insert(rgba.samples.end(),
                        {std::uint16_t(red), std::uint16_t(green), std::uint16_t(blue), std::uint16_t(alpha)});
    rgbaExpected.push_back(alpha == 0 ? 0 : alpha << 24 | red << 16 | green << 8 | blue);
  }
  const std::vector<std::uint8_t> paletteFile = BuildPng(palette), rgbaFile = BuildPng(rgba);
  AtEveryVectorLevel([&] {
    EXPECT_TRUE(DecodesTo(paletteFile, kWidth, kHeight, paletteExpected));
    EXPECT_TRUE(DecodesTo(rgbaFile, kWidth, kHeight, rgbaExpected));
  });
}

// Whether a picture says it is opaque: only a pixel whose alpha is below 0xFF, once read, makes it
// not, wherever in a row it lies; a transparent colour the picture does not use changes nothing.
struct OpacityCase {
  std::string name;
  PngImage image;
  bool opaque;
};

void PrintTo(const OpacityCase& opacityCase, std::ostream* out) { *out << opacityCase.name; }

PngImage Repeated(std::uint8_t colourType, std::uint8_t bitDepth, std::vector<std::uint16_t> pixel,
                  std::uint32_t width, std::uint32_t at = 0, std::vector<std::uint16_t> other = {}) {
  PngImage image{.width = width, .colourType = colourType, .bitDepth = bitDepth};
  for (std::uint32_t x = 0; x < width; ++x) {
    const std::vector<std::uint16_t>& samples = x == at && !other.empty() ? other : pixel;
    image.samples.insert(image.samples.end(), samples.begin(), samples.end());
  }
  return image;
}

std::vector<OpacityCase> OpacityCases() {
  const std::vector<std::uint8_t> twoEntries = {1, 2, 3, 4, 5, 6};
  return {
      {"Rgb8", Repeated(kRgb, 8, {1, 2, 3}, 9), true},
      {"Rgba8Opaque", Repeated(kRgba, 8, {1, 2, 3, 255}, 70), true},
      {"Rgba8OneInAVector", Repeated(kRgba, 8, {1, 2, 3, 255}, 70, 5, {1, 2, 3, 254}), false},
      {"Rgba8OneAtTheEnd", Repeated(kRgba, 8, {1, 2, 3, 255}, 70, 69, {0, 0, 0, 0}), false},
      {"Rgba16NearlyOpaque", Repeated(kRgba, 16, {1, 2, 3, 0xFFFE}, 3), true},  // rounds to 0xFF
      {"Rgba16OneBelow", Repeated(kRgba, 16, {1, 2, 3, 0xFFFF}, 3, 1, {1, 2, 3, 0xFF7E}), false},
      {"GreyAlpha8", Repeated(kGreyAlpha, 8, {9, 255}, 5, 4, {9, 1}), false},
      {"GreyAlpha16", Repeated(kGreyAlpha, 16, {9, 0xFF7F}, 5), true},
      {"Grey8KeyUnused", WithTrns(Repeated(kGrey, 8, {5}, 9), {0, 6}), true},
      {"Grey8KeyUsed", WithTrns(Repeated(kGrey, 8, {5}, 9, 8, {6}), {0, 6}), false},
      {"Grey16KeyUsed", WithTrns(Repeated(kGrey, 16, {5}, 3, 0, {6}), {0, 6}), false},
      {"Rgb8KeyUsed", WithTrns(Repeated(kRgb, 8, {1, 2, 3}, 3, 2, {4, 5, 6}), {0, 4, 0, 5, 0, 6}), false},
      {"Rgb16KeyUnused", WithTrns(Repeated(kRgb, 16, {1, 2, 3}, 3), {0, 4, 0, 5, 0, 6}), true},
      {"PaletteAlphaUnused", WithPalette(Repeated(kPalette, 8, {1}, 130), twoEntries, {0}), true},
      {"PaletteAlphaUsedInABlock", WithPalette(Repeated(kPalette, 8, {1}, 130, 70, {0}), twoEntries, {0}), false},
      {"PaletteAlphaUsedAtTheEnd", WithPalette(Repeated(kPalette, 8, {1}, 130, 129, {0}), twoEntries, {0}), false},
      {"Palette4AlphaUsed", WithPalette(Repeated(kPalette, 4, {1}, 5, 3, {0}), twoEntries, {0}), false},
  };
}

class PngOpacity : public ::testing::TestWithParam<OpacityCase> {};

TEST_P(PngOpacity, IsLostOnlyToAPixelBelowFullAlpha) {
  for (const bool interlaced : {false, true}) {
    PngImage image = GetParam().image;
    image.interlaced = interlaced;
    TBitmap out;
    DecodePng(BuildPng(image), out);
    EXPECT_EQ(out.Opaque(), GetParam().opaque) << (interlaced ? "interlaced" : "progressive");
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, PngOpacity, ::testing::ValuesIn(OpacityCases()),
                         [](const auto& info) { return info.param.name; });

// Pictures whose sizes leave some Adam7 passes empty, or cut a pass's last byte short.
struct InterlaceCase {
  std::uint32_t width, height;
  std::uint8_t colourType, bitDepth;
};

std::string CaseName(const InterlaceCase& c) {
  return std::to_string(c.width) + "x" + std::to_string(c.height) + "Type" + std::to_string(c.colourType) + "Depth" +
         std::to_string(c.bitDepth);
}

void PrintTo(const InterlaceCase& c, std::ostream* out) { *out << CaseName(c); }

class PngInterlace : public ::testing::TestWithParam<InterlaceCase> {};

TEST_P(PngInterlace, PlacesEveryPassPixel) {
  const InterlaceCase& c = GetParam();
  PngImage image{.width = c.width, .height = c.height, .colourType = c.colourType, .bitDepth = c.bitDepth};
  const std::uint32_t max = (1u << c.bitDepth) - 1;
  std::mt19937 random(c.width * 31 + c.height);
  for (std::size_t i = 0; i < std::size_t(c.width) * c.height * std::size_t(ChannelsOf(c.colourType)); ++i)
    image.samples.push_back(std::uint16_t(random() % (max + 1)));
  if (c.colourType == kPalette)
    for (std::uint32_t i = 0; i <= max; ++i) image.palette.insert(image.palette.end(), {std::uint8_t(i), 0, 0xFF});

  TBitmap progressive;
  DecodePng(BuildPng(image), progressive);
  image.interlaced = true;
  std::vector<TPixel> expected(progressive.ScanLine(0), progressive.ScanLine(0) + std::size_t(c.width) * c.height);
  EXPECT_TRUE(DecodesTo(BuildPng(image), c.width, c.height, expected));
}

INSTANTIATE_TEST_SUITE_P(Sizes, PngInterlace,
                         ::testing::Values(InterlaceCase{1, 1, kGrey, 8}, InterlaceCase{2, 2, kGrey, 8},
                                           InterlaceCase{3, 5, kGrey, 2}, InterlaceCase{5, 3, kPalette, 4},
                                           InterlaceCase{1, 17, kGrey, 1}, InterlaceCase{17, 1, kPalette, 1},
                                           InterlaceCase{9, 9, kRgba, 16}, InterlaceCase{33, 20, kRgb, 8},
                                           InterlaceCase{20, 33, kGreyAlpha, 16}),
                         [](const auto& info) { return CaseName(info.param); });

}  // namespace
}  // namespace flipstrip::testing
