// The tick runs every few milliseconds and must never touch the heap.
#include <gtest/gtest.h>

#include <memory>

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

  // Nor over any backdrop, blending a strip that has transparent pixels, at every factor.
  rig.state.StripBitmap.ScanLine(0)[0] = 0x80402010u;
  rig.state.StripBitmap.SetOpaque(false);
  AllocationCounter::Start();
  for (int tick = 0; tick < 160; ++tick) {
    rig.state.Backdrop = tick % 3 == 0 ? TBackdrop::Checker() : tick % 3 == 1 ? TBackdrop::Colour(0xFF00FF) : TBackdrop::Clear();
    rig.GameBox.zoom = 1 + tick / 20 % 8;
    rig.playback.Tick();
  }
  EXPECT_EQ(AllocationCounter::Stop(), 0);

  // Nor does a sheet's: all rows with a margin and gaps, picked, stepped and shown while stopped.
  Rig sheet;
  sheet.LoadSheet(43, 36, 10, 10, {3, 5, 2, 4});
  sheet.playback.SetSpacing({3, 5, 2, 4});
  sheet.playback.SetAllRows(true);
  sheet.EWidth.SetText("10");
  sheet.EHeight.SetText("10");
  sheet.playback.StartOrStop();
  AllocationCounter::Start();
  for (int tick = 0; tick < 40; ++tick) sheet.playback.Tick();
  EXPECT_EQ(AllocationCounter::Stop(), 0);
  sheet.playback.StartOrStop();
  int picked = 0;
  AllocationCounter::Start();
  for (int step = 0; step < 20; ++step) {
    picked += sheet.playback.PickCellAt(3 + step * 2, 5 + step) ? 1 : 0;
    sheet.playback.StepWhileStopped(step % 3 == 0 ? -1 : 1);
    sheet.playback.ShowCurrentCell();
  }
  EXPECT_EQ(AllocationCounter::Stop(), 0);
  EXPECT_GT(picked, 0);
  EXPECT_EQ(sheet.GameBox.frames, 40 + 20 * 2 + picked) << "every tick, step, show and pick drawn";

  // Nor a data file's sheet: trimmed, turned, at its frames' own durations, with ping-pong and a hold.
  Rig described;
  described.LoadStrip(40, 20, 10);
  auto data = std::make_shared<SheetData>();
  data->frames = {{"a", Rect(0, 0, 10, 10), false, Rect(2, 1, 12, 11), {14, 12}, 40},
                  {"b", Rect(10, 0, 20, 10), true, Rect(0, 0, 10, 10), {10, 10}, 80},
                  {"c", Rect(20, 0, 30, 10), false, Rect(0, 0, 10, 10), {10, 10}, std::nullopt}};
  data->tags = {{"all", 0, 2, TagDirection::kPingPongReverse}};
  described.playback.PlaySheet(data, "all");
  described.state.PingPong = true;
  described.state.RepeatDelay = 1;
  described.playback.StartOrStop();
  AllocationCounter::Start();
  for (int tick = 0; tick < 40; ++tick) described.playback.Tick();
  EXPECT_EQ(AllocationCounter::Stop(), 0);
  EXPECT_EQ(described.GameBox.frames, 40);

  // The counter itself works: a command that resizes the frame allocates.
  AllocationCounter::Start();
  rig.EWidth.SetText("30");
  rig.playback.ApplySpriteSize();
  EXPECT_GT(AllocationCounter::Stop(), 0);
}

}  // namespace
}  // namespace flipstrip::testing
