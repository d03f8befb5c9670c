#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/run_times.h"

namespace flipstrip::bench {

// One line of a closing table: the median of the runs named "<measured>/<file>" beside that of
// "<baseline>/<file>", which it may take at most target times.
struct RatioRow {
  std::string label;
  const char* measured;
  const char* baseline;
  std::string file;
  double target;
};

// The console report, then a table of the rows' medians in microseconds, their ratio and whether
// this run met each target.
class RatioTableReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioTableReporter(std::vector<RatioRow> rows) : rows_(std::move(rows)) {}

  void ReportRuns(const std::vector<Run>& runs) override;
  void PrintRatios() const;

 private:
  std::vector<RatioRow> rows_;
  RunTimes microseconds_;
};

}  // namespace flipstrip::bench
