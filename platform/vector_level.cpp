#include "platform/vector_level.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace flipstrip {

namespace {

VectorLevel DetectedLevel() {
#if defined(__x86_64__)
  // The compiler's run-time checks cover what the system saves on a task switch too, which the
  // 64-byte registers need.
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512vbmi"))
    return VectorLevel::kAvx512Vbmi;
  if (__builtin_cpu_supports("avx2")) return VectorLevel::kAvx2;
  if (__builtin_cpu_supports("ssse3")) return VectorLevel::kSsse3;
  return VectorLevel::kSse2;
#else
  return VectorLevel::kPortable;
#endif
}

// FLIPSTRIP_MAX_VECTOR_LEVEL=portable, sse2, ssse3 or avx2 holds the whole run to that level, so that
// a benchmark times on this machine what a processor without the wider registers runs.
VectorLevel HeldLevel() {
  const char* held = std::getenv("FLIPSTRIP_MAX_VECTOR_LEVEL");
  if (held == nullptr) return VectorLevel::kAvx512Vbmi;
  static constexpr struct {
    const char* name;
    VectorLevel level;
  } kNames[] = {{"portable", VectorLevel::kPortable},
                {"sse2", VectorLevel::kSse2},
                {"ssse3", VectorLevel::kSsse3},
                {"avx2", VectorLevel::kAvx2}};
  for (const auto& named : kNames)
    if (std::strcmp(held, named.name) == 0) return named.level;
  return VectorLevel::kAvx512Vbmi;
}

std::atomic<VectorLevel> limit{VectorLevel::kAvx512Vbmi};

}  // namespace

VectorLevel UsableVectorLevel() {
  static const VectorLevel detected = std::min(DetectedLevel(), HeldLevel());
  return std::min(detected, limit.load(std::memory_order_relaxed));
}

void LimitVectorLevel(VectorLevel level) { limit.store(level, std::memory_order_relaxed); }

}  // namespace flipstrip
