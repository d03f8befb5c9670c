// Decode time of our PNG reader (the whole load to the bitmap) beside libpng's own decode to 8-bit
// RGBA, and to its native format (with and without an image to write into), Qt's reader and
// stb_image, all in the same run; the table at the end gives each file's medians in milliseconds and
// whether our reader met its target against libpng's decode to 8-bit RGBA.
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

// Our whole load against libpng's decode to 8-bit RGBA of the same file: the large sheets, which
// inflating and unfiltering dominate, and the sample-sized strip, where the fixed costs weigh.
double TargetVsLibpng(const std::string& file) {
  if (file == "pal8_4096") return 0.25;
  if (file == "strip_524x29") return 0.5;
  return 0.35;
}

// Benchmark names are "<reader>/<file>".
constexpr const char* kDecode = "Decode";
constexpr const char* kLibpngRgba8 = "LibpngRgba8";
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

// How libpng is asked to decode: to 8-bit RGBA into an image, or with no transform at all (the
// pixels as the file stores them: palette indices, 16-bit samples big-endian) into an image or into
// one row buffer.
enum class LibpngOutput { kRgba8, kNative, kNativeRows };

// libpng at its defaults, from memory. Into an image, every row goes into one reused buffer of the
// kind a bitmap has (huge pages, touched before), so that both pay the same for their writes; into
// one row buffer, each row overwrites the last, the floor of any reader over libpng.
void LibpngDecode(benchmark::State& state, const PngBenchFile& file, LibpngOutput output) {
  const bool image = output != LibpngOutput::kNativeRows;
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
    if (output == LibpngOutput::kRgba8) {
      png_set_expand(png);
      png_set_strip_16(png);
      png_set_gray_to_rgb(png);
      png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
      png_read_update_info(png, info);
    }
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

void LibpngRgba8(benchmark::State& state, const PngBenchFile& file) { LibpngDecode(state, file, LibpngOutput::kRgba8); }
void Libpng(benchmark::State& state, const PngBenchFile& file) { LibpngDecode(state, file, LibpngOutput::kNative); }
void LibpngRows(benchmark::State& state, const PngBenchFile& file) {
  LibpngDecode(state, file, LibpngOutput::kNativeRows);
}

// Qt keeps palette pictures indexed and 16-bit ones at 16 bits; what we compare is a picture that
// can be shown as it is, so those are converted to 32 bits (QtAsRead leaves them as read).
void Qt(benchmark::State& state, const PngBenchFile& file) {
  QtRead(state, file.bytes, "png", QImage::Format_ARGB32_Premultiplied);
}
void QtAsRead(benchmark::State& state, const PngBenchFile& file) {
  QtRead(state, file.bytes, "png", QImage::Format_Invalid);
}

void Stb(benchmark::State& state, const PngBenchFile& file) { StbRead(state, file.bytes); }

// The console report, then per file the medians in milliseconds of processor time and the target:
// our decode within TargetVsLibpng of libpng's decode to 8-bit RGBA. With repetitions (best
// interleaved: --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true) each time is
// the median of the repetitions.
class TargetReporter : public MillisecondsReporter {
 public:
  void PrintTargets() const {
    std::printf("\n%-14s %9s %9s %7s %9s %7s %9s %9s %9s %9s  %s\n", "file", "decode ms", "rgba8 ms", "ratio",
                "native ms", "ratio", "rows ms", "Qt ms", "Qt read", "stb ms", "target");
    for (const PngBenchFile& file : Files()) {
      const double decode = Median(kDecode, file), rgba8 = Median(kLibpngRgba8, file),
                   native = Median(kLibpng, file);
      if (decode <= 0 || rgba8 <= 0 || native <= 0) continue;
      const double ratio = decode / rgba8, target = TargetVsLibpng(file.name);
      std::printf("%-14s %9.2f %9.2f %6.3fx %9.2f %6.3fx %9.2f %9.2f %9.2f %9.2f  <= %.2fx libpng to RGBA8: %s\n",
                  file.name.c_str(), decode, rgba8, ratio, native, decode / native, Median(kLibpngRows, file),
                  Median(kQt, file), Median(kQtAsRead, file), Median(kStb, file), target,
                  ratio <= target ? "met" : "MISSED");
    }
  }

 private:
  double Median(const char* reader, const PngBenchFile& file) const { return Milliseconds().Median(reader, file.name); }
};

void RegisterAll() {
  for (const PngBenchFile& file : Files()) {
    using Function = void (*)(benchmark::State&, const PngBenchFile&);
    const std::pair<const char*, Function> readers[] = {
        {kDecode, Decode}, {kLibpngRgba8, LibpngRgba8}, {kLibpng, Libpng}, {kLibpngRows, LibpngRows}, {kQt, Qt}, {kQtAsRead, QtAsRead}, {kStb, Stb}};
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
