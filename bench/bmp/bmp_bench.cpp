// Decode time of our BMP reader, compiled at -O2 and at -O3, beside a memcpy of its output, Qt's
// reader and stb_image, all in the same run; the table at the end gives each as a multiple of the
// memcpy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/other_readers.h"
#include "bench_files.h"
#include "ratio_reporter.h"
#include "reader_levels.h"

namespace flipstrip::bench {
namespace {

const std::vector<BenchFile>& Files() {
  static const std::vector<BenchFile> files = MakeBenchFiles();
  return files;
}

using NewReaderFunction = std::unique_ptr<bench_reader::Reader> (*)();

// A bitmap per run, reused across its iterations as a repeated load reuses its buffer.
template <NewReaderFunction NewReader>
void Decode(benchmark::State& state, const BenchFile& file) {
  const std::unique_ptr<bench_reader::Reader> reader = NewReader();
  reader->Decode(file.bytes);
  for (auto _ : state) {
    benchmark::DoNotOptimize(reader->Decode(file.bytes).pixels);
    benchmark::ClobberMemory();
  }
}

// The floor: copying the decoded pixels into a buffer already touched.
void Memcpy(benchmark::State& state, const BenchFile& file) {
  const std::unique_ptr<bench_reader::Reader> reader = bench_reader::o3::NewReader();
  const bench_reader::Decoded decoded = reader->Decode(file.bytes);
  const std::size_t pixels = std::size_t(decoded.width) * std::size_t(decoded.height);
  std::vector<std::uint32_t> copy(pixels, 1);
  for (auto _ : state) {
    std::memcpy(copy.data(), decoded.pixels, pixels * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
}

// Qt keeps 8-bit files indexed; the pixels we compare are 32-bit ones.
void Qt(benchmark::State& state, const BenchFile& file) { QtRead(state, file.bytes, "bmp", QImage::Format_RGB32); }

void Stb(benchmark::State& state, const BenchFile& file) { StbRead(state, file.bytes); }

void RegisterAll() {
  for (const BenchFile& file : Files()) {
    using Function = void (*)(benchmark::State&, const BenchFile&);
    const std::pair<const char*, Function> readers[] = {{kDecodeO2, Decode<bench_reader::o2::NewReader>},
                                                        {kDecodeO3, Decode<bench_reader::o3::NewReader>},
                                                        {kMemcpy, Memcpy},
                                                        {kQt, Qt},
                                                        {kStb, Stb}};
    // Every reader runs on this one thread, so its CPU time is its decode time, without the time
    // other programs on a busy machine took the processor away.
    for (const auto& [reader, function] : readers)
      benchmark::RegisterBenchmark((std::string(reader) + "/" + file.name).c_str(), function, std::cref(file))
          ->Unit(benchmark::kMicrosecond);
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
