#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "bench_files.h"

namespace flipstrip::bench {

// Benchmark names are "<reader>/<file>"; these are the readers.
inline constexpr const char* kDecode = "Decode";
inline constexpr const char* kMemcpy = "Memcpy";
inline constexpr const char* kQt = "Qt";
inline constexpr const char* kStb = "Stb";

// The console report, then a table of every reader's time as a multiple of the memcpy of the same
// file, with our decoder's target and whether this run met it. With repetitions (best interleaved:
// --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true) each time is the median.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(const std::vector<BenchFile>& files) : files_(files) {}

  void ReportRuns(const std::vector<Run>& runs) override;
  void PrintRatios() const;

 private:
  double MedianMicroseconds(const char* reader, const BenchFile& file) const;  // 0: no run

  const std::vector<BenchFile>& files_;
  // By "<reader>/<file>"; failed runs are absent. The library's median wins where it reports one.
  std::map<std::string, std::vector<double>> samples_;
  std::map<std::string, double> medians_;
};

}  // namespace flipstrip::bench
