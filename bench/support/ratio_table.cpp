/*
 * Passes each batch of runs to the console report and keeps their times in microseconds. Once all
 * runs are done, it prints a table that sets each row's median beside its baseline's.
 */
#include "bench/support/ratio_table.h"

#include <cstdio>

namespace flipstrip::bench {

void RatioTableReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    // Every run's time, in microseconds whatever unit it was reported in.
    const double perUnit = benchmark::GetTimeUnitMultiplier(run.time_unit);
    // perUnit is units per second. A run in nanoseconds gives 1e9, so the scale of 1e-3 turns 1500
    // ns into 1.5 us.
    microseconds_.Collect({run}, 1e6 / perUnit);
  }
}

void RatioTableReporter::PrintRatios() const {
  std::printf("\n%-34s %12s %12s %8s  %s\n", "", "us", "baseline us", "ratio", "target");
  for (const RatioRow& row : rows_) {
    const double measured = microseconds_.Median(row.measured, row.file);
    const double baseline = microseconds_.Median(row.baseline, row.file);
    // A row whose runs failed or never ran gets median 0 and is left out.
    if (measured <= 0 || baseline <= 0) continue;
    const double ratio = measured / baseline;
    std::printf("%-34s %12.2f %12.2f %7.2fx  %s %.2fx\n", row.label.c_str(), measured, baseline, ratio,
                ratio <= row.target ? "met, at most" : "MISSED, at most", row.target);
  }
}

}  // namespace flipstrip::bench
