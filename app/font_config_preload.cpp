#include "app/font_config_preload.h"

#include <fontconfig/fontconfig.h>
#include <sched.h>

namespace flipstrip {

namespace {

// A new thread starts on the processor of the thread that made it, and the scheduler leaves it there
// for a while: the reading and the application's connection would take turns on one processor while
// others are free. Left to any processor but the window thread's, they run side by side.
void LeaveProcessor(int processor) {
  cpu_set_t allowed;
  if (processor < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  if (!CPU_ISSET(processor, &allowed) || CPU_COUNT(&allowed) < 2) return;
  CPU_CLR(processor, &allowed);
  sched_setaffinity(0, sizeof allowed, &allowed);
}

}  // namespace

std::jthread PreloadFontConfig() {
  return std::jthread([windowProcessor = sched_getcpu()] {
    LeaveProcessor(windowProcessor);
    // Should the configuration be unreadable, Qt meets the same failure later and handles it as usual.
    FcInit();
  });
}

}  // namespace flipstrip
