#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The BMP files the decode benchmark reads, generated in memory so that no file on disk is needed.
namespace flipstrip::bench {

struct BenchFile {
  std::string name;
  std::vector<std::uint8_t> bytes;
  // The decode time we aim at, as a multiple of memcpy's or in microseconds; 0: no such target.
  double targetVsMemcpy = 0;
  double targetMicroseconds = 0;
  // A file of as many pixels whose decode time this one's should stay within this multiple of
  // (e.g. 32-bit pixels no slower than 24-bit ones); empty: none.
  std::string peer{};
  double targetVsPeer = 0;
};

// 4096 × 4096 at 24 bits; at 32 bits with bit fields (8-bit channels in the usual order and in
// another, and 10-bit ones for comparison); at 16 bits (5-6-5 and 5-5-5); at 8, 4 and 1 bits with
// a palette; in RLE8 with mixed runs; and the 524 × 29 sample strip.
std::vector<BenchFile> MakeBenchFiles();

}  // namespace flipstrip::bench
