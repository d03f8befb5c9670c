#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/exceptions.h"
#include "tests/support/picture_checks.h"

// Small PNG files built in the tests from their chunks, and checks on what they decode to.
namespace flipstrip::testing {

inline constexpr std::uint8_t kGrey = 0;
inline constexpr std::uint8_t kRgb = 2;
inline constexpr std::uint8_t kPalette = 3;
inline constexpr std::uint8_t kGreyAlpha = 4;
inline constexpr std::uint8_t kRgba = 6;

struct Chunk {
  std::string type;  // four letters
  std::vector<std::uint8_t> data;
};

// A picture as samples, one per channel per pixel, row by row.
struct PngImage {
  std::uint32_t width = 1;
  std::uint32_t height = 1;
  std::uint8_t colourType = kRgb;
  std::uint8_t bitDepth = 8;
  bool interlaced = false;
  std::vector<std::uint16_t> samples{};
  std::vector<std::uint8_t> palette{};  // PLTE's bytes, RGB triples
  std::vector<std::uint8_t> trns{};     // tRNS's bytes, written when not empty
};

int ChannelsOf(std::uint8_t colourType);

std::vector<std::uint8_t> Ihdr(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth,
                               std::uint8_t colourType, std::uint8_t interlace = 0);
// The image data before compression: each stored row (each pass's, when interlaced) after a filter
// byte of 0.
std::vector<std::uint8_t> Scanlines(const PngImage& image);
std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t>& bytes);

// IHDR, PLTE and tRNS when given, one IDAT, IEND.
std::vector<Chunk> ChunksOf(const PngImage& image);
// The signature and each chunk with its length and CRC.
std::vector<std::uint8_t> WritePng(const std::vector<Chunk>& chunks);
std::vector<std::uint8_t> BuildPng(const PngImage& image);

// Where the chunk of this type begins (its length field) in a file WritePng made.
std::size_t OffsetOfChunk(const std::vector<std::uint8_t>& file, const std::string& type);

// Decodes file and reports the first pixel (row by row) that differs from expected.
::testing::AssertionResult DecodesTo(std::span<const std::uint8_t> file, std::uint32_t width, std::uint32_t height,
                                     const std::vector<TPixel>& expected);

// Decodes file and checks it is refused for this reason, with this message.
::testing::AssertionResult IsRefusedWith(std::span<const std::uint8_t> file, Refusal reason, const char* message);

}  // namespace flipstrip::testing
