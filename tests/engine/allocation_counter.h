#pragma once

namespace flipstrip::testing {

// Counts calls of the global allocation functions between Start and Stop. The replacements live
// in their own file, so that the compiler never inlines them into the code it checks.
class AllocationCounter {
 public:
  static void Start();
  // Returns the allocations counted since Start.
  static long Stop();
};

}  // namespace flipstrip::testing
