/*
 * Gathers each named run's processor time as the reporter hands it over. It keeps single
 * iterations as samples and the library's median aggregate apart. Median and Spread then answer
 * from what Collect has already seen.
 */
#include "run_times.h"

#include <algorithm>
#include <cstddef>

namespace flipstrip::bench {

namespace {

std::string NameOf(const char* reader, const std::string& file) { return std::string(reader) + "/" + file; }

}  // namespace

void RunTimes::Collect(const std::vector<benchmark::BenchmarkReporter::Run>& runs, double scale) {
  for (const auto& run : runs) {
    if (run.error_occurred) continue;
    const double time = run.GetAdjustedCPUTime() * scale;
    // Aggregates other than the median, such as the mean, are dropped.
    if (run.run_type == benchmark::BenchmarkReporter::Run::RT_Iteration)
      samples_[run.run_name.function_name].push_back(time);
    else if (run.aggregate_name == "median")
      medians_[run.run_name.function_name] = time;
  }
}

double RunTimes::Median(const char* reader, const std::string& file) const {
  const std::string name = NameOf(reader, file);
  if (const auto median = medians_.find(name); median != medians_.end()) return median->second;
  const auto found = samples_.find(name);
  if (found == samples_.end()) return 0;
  std::vector<double> times = found->second;
  // This works on a copy, so the samples keep their order. With four samples it takes the third
  // smallest, the upper of the middle two.
  std::nth_element(times.begin(), times.begin() + std::ptrdiff_t(times.size() / 2), times.end());
  return times[times.size() / 2];
}

double RunTimes::Spread(const char* reader, const std::string& file) const {
  const auto found = samples_.find(NameOf(reader, file));
  const double median = Median(reader, file);
  if (found == samples_.end() || found->second.size() < 2 || median <= 0) return 0;
  const auto [fastest, slowest] = std::minmax_element(found->second.begin(), found->second.end());
  return (*slowest - *fastest) / median;
}

}  // namespace flipstrip::bench
