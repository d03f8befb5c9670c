/*
 * Passes each batch of runs to the console report and also gathers their times. After all
 * benchmarks have run, PrintRatios writes one table line per file, built from the medians of that
 * file's runs. Each line gives our decoder's times at both levels as multiples of memcpy, Qt's and
 * stb's multiples, a noise figure and the targets checked. PrintRatios depends on ReportRuns
 * having seen every run first.
 */
#include "ratio_reporter.h"

#include <algorithm>
#include <cstdio>

namespace flipstrip::bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  // The usual console output is kept; the times are only gathered in addition.
  ConsoleReporter::ReportRuns(runs);
  microseconds_.Collect(runs);
}

void RatioReporter::PrintRatios() const {
  std::printf("\n%-20s %9s %9s %9s %7s %7s %6s %7s %7s %6s  %s\n", "file", "-O2 us", "-O3 us", "memcpy us", "-O2",
              "-O3", "O2/O3", "Qt", "stb", "noise", "targets");
  for (const BenchFile& file : files_) {
    const double memcpy = microseconds_.Median(kMemcpy, file.name);
    const double o2 = microseconds_.Median(kDecodeO2, file.name);
    const double o3 = microseconds_.Median(kDecodeO3, file.name);
    // A file is left out of the table unless all three medians it is measured by are above zero.
    if (memcpy <= 0 || o2 <= 0 || o3 <= 0) continue;
    const auto ratio = [&](const char* reader) {
      const double time = microseconds_.Median(reader, file.name);
      char text[16] = "-";
      // A reader without a time shows as "-".
      if (time > 0) std::snprintf(text, sizeof text, "%.2fx", time / memcpy);
      return std::string(text);
    };
    // The noise figure is the widest spread among the three runs the ratios rest on.
    const double noise = std::max({microseconds_.Spread(kDecodeO2, file.name), microseconds_.Spread(kDecodeO3, file.name),
                                   microseconds_.Spread(kMemcpy, file.name)});

    // Each target at each level; the line names the ones missed.
    std::string missed;
    const auto check = [&missed](bool met, const std::string& what) {
      // The first missed target is prefixed with "MISSED " and each later one with ", ".
      if (!met) missed += (missed.empty() ? "MISSED " : ", ") + what;
    };
    char what[64];
    std::snprintf(what, sizeof what, "O2/O3 <= %.2f", kMaxO2VsO3);
    // For example, with -O3 at 1000 us the -O2 decode may take up to 1100 us.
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
        const double peer = microseconds_.Median(level.reader, file.peer);
        std::snprintf(what, sizeof what, "%s <= %.2f x %s", level.name, file.targetVsPeer, file.peer.c_str());
        // A peer without a time counts as missed.
        check(peer > 0 && level.time <= file.targetVsPeer * peer, what);
        // This shows the time relative to the peer for -O2 and then -O3, joined by " / ". It shows
        // 0 where the peer has no time.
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
