// How long a cancel can wait while the largest strip the program opens (32768 × 2048, 8-bit RGBA)
// loads: the longest time between two progress reports, the inflate in one call among them, each a
// point where a request to stop is honoured.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/png/png_reader.h"
#include "png_bench_files.h"

int main() {
  constexpr double kTargetSeconds = 0.3;
  const std::vector<std::uint8_t> file = flipstrip::bench::MakeRgbaSheet(32768, 2048);
  flipstrip::TBitmap out;
  // The first load also makes the bitmap's fresh pages; the others reuse them, as a reload does.
  std::vector<double> longest;
  for (int run = 0; run < 5; ++run) {
    double wait = 0;
    auto last = std::chrono::steady_clock::now();
    flipstrip::DecodeOptions options;
    options.progress = [&](std::uint64_t, std::uint64_t) {
      const auto now = std::chrono::steady_clock::now();
      wait = std::max(wait, std::chrono::duration<double>(now - last).count());
      last = now;
      return true;
    };
    flipstrip::DecodePng(file, out, options);
    longest.push_back(wait);
  }
  const double first = longest.front();
  std::sort(longest.begin() + 1, longest.end());
  const double reload = longest[longest.size() / 2 + 1];
  std::printf("32768 x 2048 RGBA (%.1f MiB file): longest wait for a cancel %.3f s on the first load, %.3f s on a "
              "reload (median; target <= %.1f s: %s)\n",
              double(file.size()) / (1 << 20), first, reload, kTargetSeconds,
              std::max(first, reload) <= kTargetSeconds ? "met" : "MISSED");
  return 0;
}
