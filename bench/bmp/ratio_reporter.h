#pragma once

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/run_times.h"
#include "bench_files.h"

namespace flipstrip::bench {

// Benchmark names are "<reader>/<file>"; these are the readers, ours at both levels.
inline constexpr const char* kDecodeO2 = "DecodeO2";
inline constexpr const char* kDecodeO3 = "DecodeO3";
inline constexpr const char* kMemcpy = "Memcpy";
inline constexpr const char* kQt = "Qt";
inline constexpr const char* kStb = "Stb";

// The -O2 decode may take at most this multiple of the -O3 one: speed must not hang on the flag.
inline constexpr double kMaxO2VsO3 = 1.10;

// The console report, then a table of our decoder's CPU time at -O2 and at -O3 and every reader's
// as a multiple of the memcpy of the same file, with the targets this run met or missed. With
// repetitions (best interleaved: --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true)
// each time is the median, and the noise column gives the widest spread of our decoder's and
// memcpy's repetitions, (slowest − fastest) / median.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(const std::vector<BenchFile>& files) : files_(files) {}

  void ReportRuns(const std::vector<Run>& runs) override;
  void PrintRatios() const;

 private:
  const std::vector<BenchFile>& files_;
  RunTimes microseconds_;
};

}  // namespace flipstrip::bench
