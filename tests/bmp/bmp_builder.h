#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/messages.h"
#include "tests/support/picture_checks.h"

// Small BMP files built in the tests from their parts, and checks on what they decode to.
namespace flipstrip::testing {

inline constexpr std::uint32_t kCoreHeader = 12;
inline constexpr std::uint32_t kInfoHeader = 40;
inline constexpr std::uint32_t kOs2Header = 64;
inline constexpr std::uint32_t kV5Header = 124;

inline constexpr std::uint32_t kRgb = 0;
inline constexpr std::uint32_t kRle8 = 1;
inline constexpr std::uint32_t kRle4 = 2;
inline constexpr std::uint32_t kBitFields = 3;
inline constexpr std::uint32_t kRle24 = 4;  // in an OS/2 2.x header
inline constexpr std::uint32_t kAlphaBitFields = 6;

// The parts of a file. The builder writes them in order and computes the pixel offset, so a test
// states only what it is about.
struct BmpParts {
  std::uint32_t headerSize = kInfoHeader;
  std::int32_t width = 1;
  std::int32_t height = 1;  // negative: top-down
  std::uint16_t planes = 1;
  std::uint16_t bitsPerPixel = 24;
  std::uint32_t compression = kRgb;
  std::uint32_t colorsUsed = 0;
  std::vector<std::uint32_t> masks{};          // inside a header of 52 bytes or more, else after it
  std::vector<std::uint32_t> palette{};        // 0x00RRGGBB; 3 bytes each after a 12-byte header, else 4
  std::size_t gap = 0;                         // bytes between the palette and the pixels
  std::vector<std::uint8_t> pixels{};          // exactly as stored
  std::optional<std::uint32_t> pixelOffset{};  // replaces the computed one
  std::optional<std::uint32_t> imageSize{};    // replaces the size of pixels as the declared data size
};

std::vector<std::uint8_t> BuildBmp(const BmpParts& parts);

// Decodes file and reports the first pixel (top-down, row by row) that differs from expected, in hex.
::testing::AssertionResult DecodesTo(std::span<const std::uint8_t> file, std::int32_t width, std::int32_t height,
                                     const std::vector<TPixel>& expected);

// Decodes file and checks that it is refused for exactly this reason, with this message shown.
::testing::AssertionResult IsRefusedFor(std::span<const std::uint8_t> file, Refusal reason, const char* message);

}  // namespace flipstrip::testing
