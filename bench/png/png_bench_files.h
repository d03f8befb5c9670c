#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The PNG files the decode benchmark reads, made in memory with libpng's encoder at its default
// settings, so that no file on disk is needed.
namespace flipstrip::bench {

struct PngBenchFile {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

// Sprite sheets: 4096 × 4096 in RGBA at 8 and at 16 bits and with an 8-bit palette and tRNS, and
// a 524 × 29 strip in RGBA. Soft-edged discs with gradients and a little noise on a transparent
// ground, so they compress as drawn pictures do (about 6:1), not as noise or as one colour.
std::vector<PngBenchFile> MakePngBenchFiles();

// A sheet of the same kind in 8-bit RGBA, of any size.
std::vector<std::uint8_t> MakeRgbaSheet(std::uint32_t width, std::uint32_t height);

}  // namespace flipstrip::bench
