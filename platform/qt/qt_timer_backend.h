#pragma once

#include <QTimer>
#include <cstdint>

#include "platform/exceptions.h"
#include "platform/messages.h"
#include "platform/timer.h"

namespace flipstrip {

// Timer ticks from a QTimer; its timeout is the tick. TTimer decides when to start and stop, so
// this only does as told: it is never asked for period 0 (which Qt would fire as fast as it can) nor
// for one beyond INT32_MAX ms (which Qt would take as negative).
class QtTimerBackend : public TimerBackend {
 public:
  // Precise: playback timing is what the program is for, and a coarse timer drifts by more than a
  // percent.
  QtTimerBackend() { timer_.setTimerType(Qt::PreciseTimer); }

  // Qt reports a timer the system would not give only by leaving it inactive.
  void Start(std::uint32_t periodMs) override {
    timer_.start(static_cast<int>(periodMs));
    if (!timer_.isActive()) throw EOutOfResources(messages::kNoTimers);
  }
  void Stop() override { timer_.stop(); }

  QTimer& Timer() { return timer_; }
  const QTimer& Timer() const { return timer_; }

 private:
  QTimer timer_;
};

}  // namespace flipstrip
