// Decode time of our PNG reader beside libpng's own decode to its native format (what our reader
// adds to it is the compositing), Qt's reader and stb_image, all in the same run; the table at the
// end gives each file's medians in milliseconds and whether our reader met its targets.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/other_readers.h"
#include "bench/support/run_times.h"
#include "platform/pixel_buffer.h"
#include "platform/png/png_reader.h"
#include "png_bench_files.h"

namespace flipstrip::bench {
namespace {

// Our whole load against libpng's own decode, and against Qt's.
constexpr double kTargetVsLibpng = 1.15;

// Benchmark names are "<reader>/<file>".
constexpr const char* kDecode = "Decode";
constexpr const char* kLibpng = "Libpng";
constexpr const char* kLibpngRows = "LibpngRows";
constexpr const char* kQt = "Qt";
constexpr const char* kQtAsRead = "QtAsRead";
constexpr const char* kStb = "Stb";

const std::vector<PngBenchFile>& Files() {
  static const std::vector<PngBenchFile> files = MakePngBenchFiles();
  return files;
}

// The output bitmap is reused across iterations, as a repeated load reuses its buffer.
void Decode(benchmark::State& state, const PngBenchFile& file) {
  TBitmap out;
  DecodePng(file.bytes, out);
  for (auto _ : state) {
    DecodePng(file.bytes, out);
    benchmark::DoNotOptimize(out.ScanLine(0));
    benchmark::ClobberMemory();
  }
}

struct MemoryReader {
  const std::vector<std::uint8_t>& bytes;
  std::size_t at = 0;
};

// libpng at its defaults, from memory, with no transform at all: the pixels as the file stores
// them (palette indices, 16-bit samples big-endian). With image, every row goes into one reused
// buffer of the kind a bitmap has (huge pages, touched before), so that both pay the same for
// their writes; without, each row overwrites one row buffer, the floor of any reader over libpng.
void LibpngDecode(benchmark::State& state, const PngBenchFile& file, bool image) {
  PixelBuffer pixels;
  std::vector<std::uint8_t> row;
  for (auto _ : state) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    MemoryReader reader{file.bytes};
    if (setjmp(png_jmpbuf(png)) != 0) {
      png_destroy_read_struct(&png, &info, nullptr);
      state.SkipWithError("libpng cannot read it");
      break;
    }
    png_set_read_fn(png, &reader, [](png_structp p, png_bytep data, std::size_t length) {
      auto& in = *static_cast<MemoryReader*>(png_get_io_ptr(p));
      if (length > in.bytes.size() - in.at) png_error(p, "end of file");
      std::memcpy(data, in.bytes.data() + in.at, length);
      in.at += length;
    });
    png_read_info(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const std::size_t words = (rowBytes * height + sizeof(TPixel) - 1) / sizeof(TPixel);
    if (image && pixels.capacity() < words) {
      pixels = PixelBuffer(words);
      std::memset(pixels.data(), 0, words * sizeof(TPixel));
    }
    row.resize(rowBytes);
    auto* bytes = reinterpret_cast<std::uint8_t*>(pixels.data());
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, image ? bytes + rowBytes * y : row.data(), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::DoNotOptimize(row.data());
    benchmark::ClobberMemory();
  }
}

void Libpng(benchmark::State& state, const PngBenchFile& file) { LibpngDecode(state, file, true); }
void LibpngRows(benchmark::State& state, const PngBenchFile& file) { LibpngDecode(state, file, false); }

// Qt keeps palette pictures indexed and 16-bit ones at 16 bits; what we compare is a picture that
// can be shown as it is, so those are converted to 32 bits (QtAsRead leaves them as read).
void Qt(benchmark::State& state, const PngBenchFile& file) {
  QtRead(state, file.bytes, "png", QImage::Format_ARGB32_Premultiplied);
}
void QtAsRead(benchmark::State& state, const PngBenchFile& file) {
  QtRead(state, file.bytes, "png", QImage::Format_Invalid);
}

void Stb(benchmark::State& state, const PngBenchFile& file) { StbRead(state, file.bytes); }

// The console report, then per file the medians in milliseconds of processor time and the targets:
// our decode within kTargetVsLibpng of libpng's, and faster than Qt's. With repetitions (best interleaved:
// --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true) each time is the median
// of the repetitions.
class TargetReporter : public MillisecondsReporter {
 public:
  void PrintTargets() const {
    std::printf("\n%-14s %9s %9s %7s %9s %9s %9s %9s  %s\n", "file", "decode ms", "libpng ms", "ratio", "rows ms",
                "Qt ms", "Qt read", "stb ms", "targets");
    for (const PngBenchFile& file : Files()) {
      const double decode = Median(kDecode, file), libpng = Median(kLibpng, file), qt = Median(kQt, file);
      if (decode <= 0 || libpng <= 0) continue;
      const double ratio = decode / libpng;
      char targets[96];
      std::snprintf(targets, sizeof targets, "<= %.2fx libpng: %s, < Qt: %s", kTargetVsLibpng,
                    ratio <= kTargetVsLibpng ? "met" : "MISSED",
                    qt <= 0       ? "-"
                    : decode < qt ? "met"
                                  : "MISSED");
      std::printf("%-14s %9.2f %9.2f %6.3fx %9.2f %9.2f %9.2f %9.2f  %s\n", file.name.c_str(), decode, libpng, ratio,
                  Median(kLibpngRows, file), qt, Median(kQtAsRead, file), Median(kStb, file), targets);
    }
  }

 private:
  double Median(const char* reader, const PngBenchFile& file) const { return Milliseconds().Median(reader, file.name); }
};

void RegisterAll() {
  for (const PngBenchFile& file : Files()) {
    using Function = void (*)(benchmark::State&, const PngBenchFile&);
    const std::pair<const char*, Function> readers[] = {
        {kDecode, Decode}, {kLibpng, Libpng}, {kLibpngRows, LibpngRows}, {kQt, Qt}, {kQtAsRead, QtAsRead}, {kStb, Stb}};
    for (const auto& [reader, function] : readers)
      benchmark::RegisterBenchmark((std::string(reader) + "/" + file.name).c_str(), function, std::cref(file))
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime();
  }
}

}  // namespace
}  // namespace flipstrip::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  flipstrip::bench::RegisterAll();
  flipstrip::bench::TargetReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintTargets();
  benchmark::Shutdown();
  return 0;
}
