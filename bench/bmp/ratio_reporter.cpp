#include "ratio_reporter.h"

#include <algorithm>
#include <cstdio>

namespace flipstrip::bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    if (run.run_type == Run::RT_Iteration)
      samples_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
    else if (run.aggregate_name == "median")
      medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
  }
}

double RatioReporter::MedianMicroseconds(const char* reader, const BenchFile& file) const {
  const std::string name = std::string(reader) + "/" + file.name;
  if (const auto median = medians_.find(name); median != medians_.end()) return median->second;
  const auto found = samples_.find(name);
  if (found == samples_.end()) return 0;
  std::vector<double> times = found->second;
  std::nth_element(times.begin(), times.begin() + std::ptrdiff_t(times.size() / 2), times.end());
  return times[times.size() / 2];
}

void RatioReporter::PrintRatios() const {
  std::printf("\n%-20s %10s %10s %8s %8s %8s  %s\n", "file", "decode us", "memcpy us", "decode", "Qt", "stb",
              "decode target");
  for (const BenchFile& file : files_) {
    const double memcpy = MedianMicroseconds(kMemcpy, file);
    const double decode = MedianMicroseconds(kDecode, file);
    if (memcpy <= 0 || decode <= 0) continue;
    const auto ratio = [&](const char* reader) {
      const double time = MedianMicroseconds(reader, file);
      char text[16] = "-";
      if (time > 0) std::snprintf(text, sizeof text, "%.2fx", time / memcpy);
      return std::string(text);
    };
    char target[48] = "";
    if (file.targetVsMemcpy > 0)
      std::snprintf(target, sizeof target, "<= %.1fx: %s", file.targetVsMemcpy,
                    decode / memcpy <= file.targetVsMemcpy ? "met" : "MISSED");
    else if (file.targetMicroseconds > 0)
      std::snprintf(target, sizeof target, "< %.0f us: %s", file.targetMicroseconds,
                    decode < file.targetMicroseconds ? "met" : "MISSED");
    std::printf("%-20s %10.1f %10.1f %8s %8s %8s  %s\n", file.name.c_str(), decode, memcpy, ratio(kDecode).c_str(),
                ratio(kQt).c_str(), ratio(kStb).c_str(), target);
  }
}

}  // namespace flipstrip::bench
