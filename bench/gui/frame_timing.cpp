// Playback timing as the program runs it: the playback timer over Qt at a pause of 30 ms, the
// period between ticks measured over 1,000 ticks.
#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/qt/qt_timer_backend.h"
#include "platform/timer.h"

// Stamps each timeout of the backend's QTimer with a steady clock until 1,001 stamps give 1,000
// periods, then quits the event loop and reports the mean period against 30 ms, the 95th
// percentile of the period error and the largest error.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  constexpr int kTicks = 1000;
  constexpr double kPauseMs = 30.0;

  using Clock = std::chrono::steady_clock;
  std::vector<Clock::time_point> ticks;
  // One stamp more than ticks, since each period is the gap between two stamps; reserving keeps
  // reallocation out of the timed handler.
  ticks.reserve(kTicks + 1);
  flipstrip::QtTimerBackend backend;
  flipstrip::TTimer timer(backend, std::uint32_t(kPauseMs));
  QObject::connect(&backend.Timer(), &QTimer::timeout, [&] {
    ticks.push_back(Clock::now());
    if (ticks.size() == kTicks + 1) app.quit();
  });
  // Enabled only after the handler is connected, so the first timeout is stamped too.
  timer.SetEnabled(true);
  app.exec();

  std::vector<double> errors;
  double total = 0;
  for (int i = 1; i <= kTicks; ++i) {
    const double period = std::chrono::duration<double, std::milli>(ticks[i] - ticks[i - 1]).count();
    total += period;
    errors.push_back(std::abs(period - kPauseMs));
  }
  std::sort(errors.begin(), errors.end());
  const double mean = total / kTicks;
  // With 1,000 sorted errors this is index 950, so 950 errors lie at or below it.
  const double p95 = errors[std::size_t(kTicks * 0.95)];
  std::printf("frame timing over %d ticks at %.0f ms:\n", kTicks, kPauseMs);
  std::printf("  mean period %.3f ms (%.3f %% off; target within 0.1 %%)\n", mean,
              100.0 * std::abs(mean - kPauseMs) / kPauseMs);
  std::printf("  95th percentile of the period error %.3f ms (target below 1 ms)\n", p95);
  std::printf("  largest period error %.3f ms\n", errors.back());
  return 0;
}
