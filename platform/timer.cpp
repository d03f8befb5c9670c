/*
 * Each setter acts only on a changed value, and then Reschedule starts the backend afresh or stops
 * it according to Delivers.
 */
#include "platform/timer.h"

namespace flipstrip {

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Reschedule();
}

void TTimer::SetInterval(std::uint32_t intervalMs) {
  if (intervalMs == interval_) return;
  interval_ = intervalMs;
  Reschedule();
}

void TTimer::Reschedule() {
  if (Delivers())
    backend_.Start(interval_);
  else
    backend_.Stop();
}

}  // namespace flipstrip
