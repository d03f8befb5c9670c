// The tick runs every few milliseconds and must never touch the heap.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "fakes.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// Counting replacements of the global allocation functions, for this test binary only.
void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (counting) ++allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace flipstrip::testing {
namespace {

TEST(Tick, PerformsNoHeapAllocation) {
  Rig rig;
  rig.LoadStrip(524, 29, 29);
  rig.Edit2.SetText("2");
  rig.playback.SetRepeatDelay();
  rig.playback.StartOrStop();

  allocations = 0;
  counting = true;
  for (int tick = 0; tick < 300; ++tick) {
    if (tick == 150) rig.playback.PlayBackward();
    rig.playback.Tick();
  }
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_EQ(rig.GameBox.frames, 300);

  // The counter itself works: a command that resizes the frame allocates.
  counting = true;
  rig.EWidth.SetText("30");
  rig.playback.ApplySpriteSize();
  counting = false;
  EXPECT_GT(allocations.load(), 0);
}

}  // namespace
}  // namespace flipstrip::testing
