#pragma once

#include <cstddef>

namespace flipstrip::testing {

// Watches the program's allocations through operator new while it lives (one at a time): the
// largest single one, so a test can tell that bytes claiming a huge chunk made the reader allocate
// nothing of that size.
class AllocationMeter {
 public:
  AllocationMeter();
  ~AllocationMeter();
  AllocationMeter(const AllocationMeter&) = delete;
  AllocationMeter& operator=(const AllocationMeter&) = delete;

  std::size_t Largest() const;
};

}  // namespace flipstrip::testing
