/*
 * Replaces the global operator new and delete, so every allocation goes through Allocate. While an
 * AllocationMeter lives, Allocate raises a shared atomic maximum to the largest request seen.
 * Constructing a meter clears the maximum and then turns metering on, and destroying it turns
 * metering off. Largest therefore gives the biggest single request made from any thread in
 * between. Memory comes from malloc, or from aligned_alloc for over-aligned requests, and every
 * delete form gives it back with free.
 */
#include "allocation_meter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace flipstrip::testing {

namespace {

std::atomic<bool> metering{false};
std::atomic<std::size_t> largest{0};

void* Allocate(std::size_t bytes, std::size_t alignment = alignof(std::max_align_t)) {
  if (metering.load(std::memory_order_relaxed)) {
    std::size_t seen = largest.load(std::memory_order_relaxed);
    // On failure compare_exchange_weak reloads seen, so the loop ends once this size is stored or
    // another thread has stored a larger one.
    while (bytes > seen && !largest.compare_exchange_weak(seen, bytes, std::memory_order_relaxed)) {
    }
  }
  // The size is recorded before this step, so a zero-byte request counts as 0 but still gets a
  // distinct block.
  if (bytes == 0) bytes = 1;
  void* memory = alignment <= alignof(std::max_align_t)
                     ? std::malloc(bytes)
                     : std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
  return memory;
}

}  // namespace

AllocationMeter::AllocationMeter() {
  // Clearing before turning metering on keeps a maximum from before the meter out of Largest.
  largest = 0;
  metering = true;
}

AllocationMeter::~AllocationMeter() { metering = false; }

std::size_t AllocationMeter::Largest() const { return largest; }

}  // namespace flipstrip::testing

using flipstrip::testing::Allocate;

void* operator new(std::size_t bytes) {
  if (void* memory = Allocate(bytes)) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t bytes) { return operator new(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return Allocate(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return Allocate(bytes); }
void* operator new(std::size_t bytes, std::align_val_t alignment) {
  if (void* memory = Allocate(bytes, std::size_t(alignment))) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t bytes, std::align_val_t alignment) { return operator new(bytes, alignment); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
