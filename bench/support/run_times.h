#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace flipstrip::bench {

// The processor times of the runs named "<reader>/<file>" that a reporter is handed: the readers
// run on one thread, so on a busy machine this still measures their work rather than the waiting.
// With repetitions the library's median wins where it reports one; failed runs are left out.
class RunTimes {
 public:
  // Keeps each run's time in the unit it was reported in, multiplied by scale.
  void Collect(const std::vector<benchmark::BenchmarkReporter::Run>& runs, double scale = 1);

  double Median(const char* reader, const std::string& file) const;  // 0: no run
  // (slowest − fastest) / median of the repetitions; 0: one run or none.
  double Spread(const char* reader, const std::string& file) const;

 private:
  std::map<std::string, std::vector<double>> samples_;
  std::map<std::string, double> medians_;
};

// The console's report, with the times of the runs, reported in microseconds, kept in milliseconds
// for a closing table.
class MillisecondsReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    milliseconds_.Collect(runs, 1.0 / 1000);
  }

 protected:
  const RunTimes& Milliseconds() const { return milliseconds_; }

 private:
  RunTimes milliseconds_;
};

}  // namespace flipstrip::bench
