#pragma once

#include <cstdint>

namespace flipstrip {

// What a timer needs of the system: a periodic call that can be started and stopped.
class TimerBackend {
 public:
  virtual ~TimerBackend() = default;
  // Starts (or restarts) periodic ticks, the first one a whole period from now.
  virtual void Start(std::uint32_t periodMs) = 0;
  virtual void Stop() = 0;
};

// A timer with an enabled flag and an unsigned interval in milliseconds. The interval alone says
// nothing about running: the timer delivers ticks only while it is enabled and its interval is
// neither 0 nor too long for the system (more than INT32_MAX ms, about 24.8 days), in which cases
// it still counts as enabled but never fires. Setting the interval it already has changes nothing;
// a changed interval restarts the period at once.
class TTimer {
 public:
  static constexpr std::uint32_t kLongestPeriodMs = INT32_MAX;

  TTimer(TimerBackend& backend, std::uint32_t intervalMs) : backend_(backend), interval_(intervalMs) {}
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  std::uint32_t Interval() const { return interval_; }
  void SetInterval(std::uint32_t intervalMs);
  bool Delivers() const { return enabled_ && interval_ != 0 && interval_ <= kLongestPeriodMs; }

 private:
  void Reschedule();

  TimerBackend& backend_;
  std::uint32_t interval_;
  bool enabled_ = false;
};

}  // namespace flipstrip
