/*
 * Tests how TTimer drives its TimerBackend by recording each Start and Stop as a string and
 * comparing the whole list. A disabled timer only keeps its interval, and enabling it twice starts
 * it once. An unchanged interval does nothing, and an interval of 0 or of 2147483648 and above
 * leaves the timer enabled but stopped.
 */
#include "platform/timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace flipstrip {
namespace {

// Each call is stored in order, with the period in a start, so a test compares the exact sequence.
class RecordingBackend : public TimerBackend {
 public:
  void Start(std::uint32_t periodMs) override { calls.push_back("start " + std::to_string(periodMs)); }
  void Stop() override { calls.push_back("stop"); }
  std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST(Timer, StartsOnlyWhenEnabledWithAUsableInterval) {
  RecordingBackend backend;
  TTimer timer(backend, 30);
  EXPECT_FALSE(timer.Enabled());
  timer.SetInterval(40);  // disabled: nothing runs
  timer.SetEnabled(true);
  timer.SetEnabled(true);  // already enabled: the period is not restarted
  timer.SetEnabled(false);
  // The leading stop comes before any start, while the timer is still disabled.
  EXPECT_EQ(backend.calls, (Calls{"stop", "start 40", "stop"}));
}

TEST(Timer, SameIntervalChangesNothingAndANewOneRestartsThePeriod) {
  RecordingBackend backend;
  TTimer timer(backend, 30);
  timer.SetEnabled(true);
  timer.SetInterval(30);
  timer.SetInterval(31);
  EXPECT_EQ(backend.calls, (Calls{"start 30", "start 31"}));
}

TEST(Timer, IntervalZeroOrBeyondTheSystemsReachCountsAsEnabledButNeverFires) {
  for (const std::uint32_t interval : {0u, 2147483648u, 4294967295u}) {
    RecordingBackend backend;
    TTimer timer(backend, 30);
    timer.SetEnabled(true);
    timer.SetInterval(interval);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), interval);
    EXPECT_FALSE(timer.Delivers());
    // The bad interval only stops the running period; no start follows, so Delivers is false.
    EXPECT_EQ(backend.calls, (Calls{"start 30", "stop"})) << interval;
  }
  RecordingBackend backend;
  TTimer timer(backend, 2147483647u);
  timer.SetEnabled(true);
  // 2147483647 is the largest interval still handed to Start.
  EXPECT_EQ(backend.calls, (Calls{"start 2147483647"})) << "the longest period the system keeps";
}

}  // namespace
}  // namespace flipstrip
