// The tick runs every few milliseconds and must never touch the heap.
#include <gtest/gtest.h>

#include "allocation_counter.h"
#include "tests/support/engine_fakes.h"

namespace flipstrip::testing {
namespace {

TEST(Tick, PerformsNoHeapAllocation) {
  Rig rig;
  rig.LoadStrip(524, 29, 29);
  rig.Edit2.SetText("2");
  rig.playback.SetRepeatDelay();
  rig.playback.StartOrStop();

  AllocationCounter::Start();
  for (int tick = 0; tick < 320; ++tick) {
    if (tick == 160) rig.playback.PlayBackward();
    rig.GameBox.zoom = 1 + tick / 20 % 8;  // every factor, each for 20 ticks
    rig.playback.Tick();
  }
  EXPECT_EQ(AllocationCounter::Stop(), 0);
  EXPECT_EQ(rig.GameBox.frames, 320);

  // The counter itself works: a command that resizes the frame allocates.
  AllocationCounter::Start();
  rig.EWidth.SetText("30");
  rig.playback.ApplySpriteSize();
  EXPECT_GT(AllocationCounter::Stop(), 0);
}

}  // namespace
}  // namespace flipstrip::testing
