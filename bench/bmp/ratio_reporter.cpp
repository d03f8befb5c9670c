#include "ratio_reporter.h"

#include <algorithm>
#include <cstdio>

namespace flipstrip::bench {

namespace {

std::string NameOf(const char* reader, const std::string& file) { return std::string(reader) + "/" + file; }

}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    if (run.run_type == Run::RT_Iteration)
      samples_[run.run_name.function_name].push_back(run.GetAdjustedCPUTime());
    else if (run.aggregate_name == "median")
      medians_[run.run_name.function_name] = run.GetAdjustedCPUTime();
  }
}

double RatioReporter::MedianMicroseconds(const char* reader, const std::string& file) const {
  const std::string name = NameOf(reader, file);
  if (const auto median = medians_.find(name); median != medians_.end()) return median->second;
  const auto found = samples_.find(name);
  if (found == samples_.end()) return 0;
  std::vector<double> times = found->second;
  std::nth_element(times.begin(), times.begin() + std::ptrdiff_t(times.size() / 2), times.end());
  return times[times.size() / 2];
}

double RatioReporter::Spread(const char* reader, const std::string& file) const {
  const auto found = samples_.find(NameOf(reader, file));
  const double median = MedianMicroseconds(reader, file);
  if (found == samples_.end() || found->second.size() < 2 || median <= 0) return 0;
  const auto [fastest, slowest] = std::minmax_element(found->second.begin(), found->second.end());
  return (*slowest - *fastest) / median;
}

void RatioReporter::PrintRatios() const {
  std::printf("\n%-20s %9s %9s %9s %7s %7s %6s %7s %7s %6s  %s\n", "file", "-O2 us", "-O3 us", "memcpy us", "-O2",
              "-O3", "O2/O3", "Qt", "stb", "noise", "targets");
  for (const BenchFile& file : files_) {
    const double memcpy = MedianMicroseconds(kMemcpy, file.name);
    const double o2 = MedianMicroseconds(kDecodeO2, file.name);
    const double o3 = MedianMicroseconds(kDecodeO3, file.name);
    if (memcpy <= 0 || o2 <= 0 || o3 <= 0) continue;
    const auto ratio = [&](const char* reader) {
      const double time = MedianMicroseconds(reader, file.name);
      char text[16] = "-";
      if (time > 0) std::snprintf(text, sizeof text, "%.2fx", time / memcpy);
      return std::string(text);
    };
    const double noise = std::max({Spread(kDecodeO2, file.name), Spread(kDecodeO3, file.name),
                                   Spread(kMemcpy, file.name)});

    // Each target at each level; the line names the ones missed.
    std::string missed;
    const auto check = [&missed](bool met, const std::string& what) {
      if (!met) missed += (missed.empty() ? "MISSED " : ", ") + what;
    };
    char what[64];
    std::snprintf(what, sizeof what, "O2/O3 <= %.2f", kMaxO2VsO3);
    check(o2 <= kMaxO2VsO3 * o3, what);
    struct Level {
      const char* name;
      const char* reader;
      double time;
    };
    std::string versus;
    for (const Level& level : {Level{"-O2", kDecodeO2, o2}, Level{"-O3", kDecodeO3, o3}}) {
      if (file.targetVsMemcpy > 0) {
        std::snprintf(what, sizeof what, "%s <= %.1fx memcpy", level.name, file.targetVsMemcpy);
        check(level.time / memcpy <= file.targetVsMemcpy, what);
      }
      if (file.targetMicroseconds > 0) {
        std::snprintf(what, sizeof what, "%s < %.0f us", level.name, file.targetMicroseconds);
        check(level.time < file.targetMicroseconds, what);
      }
      if (!file.peer.empty()) {
        const double peer = MedianMicroseconds(level.reader, file.peer);
        std::snprintf(what, sizeof what, "%s <= %.2f x %s", level.name, file.targetVsPeer, file.peer.c_str());
        check(peer > 0 && level.time <= file.targetVsPeer * peer, what);
        std::snprintf(what, sizeof what, "%s%.2f", versus.empty() ? "" : " / ", peer > 0 ? level.time / peer : 0);
        versus += what;
      }
    }
    std::string targets = missed.empty() ? "met" : missed;
    if (!versus.empty()) targets += " (" + versus + " of " + file.peer + ")";
    std::printf("%-20s %9.1f %9.1f %9.1f %6.2fx %6.2fx %6.2f %7s %7s %5.1f%%  %s\n", file.name.c_str(), o2, o3, memcpy,
                o2 / memcpy, o3 / memcpy, o2 / o3, ratio(kQt).c_str(), ratio(kStb).c_str(), 100 * noise,
                targets.c_str());
  }
}

}  // namespace flipstrip::bench
