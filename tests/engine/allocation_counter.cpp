/*
 * Counts heap allocations made through the replaced global operator new forms while counting is
 * switched on. AllocationCounter::Start zeroes the shared atomic count and then enables counting;
 * Stop disables it and returns the total, so each measurement is one Start followed by one Stop.
 * Every replaced new form goes through CountedAllocation, and the replaced delete forms hand their
 * blocks back to std::free.
 */
#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* CountedAllocation(std::size_t size) noexcept {
  if (counting) ++allocations;
  // A zero-byte request is raised to one byte, because std::malloc(0) may return null, which the
  // throwing forms would report as std::bad_alloc.
  return std::malloc(size ? size : 1);
}

}  // namespace

namespace flipstrip::testing {

void AllocationCounter::Start() {
  // Zeroed before counting is enabled, so nothing left from an earlier measurement is added to
  // this one.
  allocations = 0;
  counting = true;
}

long AllocationCounter::Stop() {
  counting = false;
  return allocations;
}

}  // namespace flipstrip::testing

// Replacements of the global allocation functions, for this test binary only.
void* operator new(std::size_t size) {
  if (void* block = CountedAllocation(size)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* block = CountedAllocation(size)) return block;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocation(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocation(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
