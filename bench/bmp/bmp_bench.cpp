// Decode time of our BMP reader beside a memcpy of its output, Qt's reader and stb_image, all in
// the same run; the table at the end gives each as a multiple of the memcpy.
#include <benchmark/benchmark.h>
#include <stb/stb_image.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench_files.h"
#include "platform/bmp/bmp_reader.h"
#include "ratio_reporter.h"

namespace flipstrip::bench {
namespace {

const std::vector<BenchFile>& Files() {
  static const std::vector<BenchFile> files = MakeBenchFiles();
  return files;
}

// The output bitmap is reused across iterations, as a repeated load reuses its buffer.
void Decode(benchmark::State& state, const BenchFile& file) {
  TBitmap out;
  DecodeBmp(file.bytes, out);
  for (auto _ : state) {
    DecodeBmp(file.bytes, out);
    benchmark::DoNotOptimize(out.ScanLine(0));
    benchmark::ClobberMemory();
  }
}

// The floor: copying the decoded pixels into a buffer already touched.
void Memcpy(benchmark::State& state, const BenchFile& file) {
  TBitmap decoded;
  DecodeBmp(file.bytes, decoded);
  const std::size_t bytes = std::size_t(decoded.Width()) * std::size_t(decoded.Height()) * sizeof(TPixel);
  std::vector<TPixel> copy(std::size_t(decoded.Width()) * std::size_t(decoded.Height()), 1);
  for (auto _ : state) {
    std::memcpy(copy.data(), decoded.ScanLine(0), bytes);
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
}

void Qt(benchmark::State& state, const BenchFile& file) {
  const QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(file.bytes.data()), qsizetype(file.bytes.size()));
  QImage image;
  for (auto _ : state) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    if (!reader.read(&image)) {
      state.SkipWithError("Qt cannot read it");
      break;
    }
    // Qt keeps 8-bit files indexed; the pixels we compare are 32-bit ones.
    if (image.depth() != 32) image = image.convertToFormat(QImage::Format_RGB32);
    benchmark::DoNotOptimize(image.constBits());
  }
}

void Stb(benchmark::State& state, const BenchFile& file) {
  for (auto _ : state) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(file.bytes.data(), int(file.bytes.size()), &width, &height, &channels, 4);
    if (pixels == nullptr) {
      state.SkipWithError("stb_image cannot read it");
      break;
    }
    benchmark::DoNotOptimize(pixels);
    stbi_image_free(pixels);
  }
}

void RegisterAll() {
  for (const BenchFile& file : Files()) {
    using Function = void (*)(benchmark::State&, const BenchFile&);
    const std::pair<const char*, Function> readers[] = {{kDecode, Decode}, {kMemcpy, Memcpy}, {kQt, Qt}, {kStb, Stb}};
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
  flipstrip::bench::RatioReporter reporter(flipstrip::bench::Files());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
