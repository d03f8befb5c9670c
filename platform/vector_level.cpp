#include "platform/vector_level.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string_view>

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

// FLIPSTRIP_VECTOR_LEVEL (portable, sse2, ssse3, avx2) holds the whole program below what the
// processor has, so that a machine with wider registers measures the paths of one without them.
VectorLevel LevelFromEnvironment() {
  const char* name = std::getenv("FLIPSTRIP_VECTOR_LEVEL");
  if (name == nullptr) return VectorLevel::kAvx512Vbmi;
  const std::string_view level(name);
  if (level == "portable") return VectorLevel::kPortable;
  if (level == "sse2") return VectorLevel::kSse2;
  if (level == "ssse3") return VectorLevel::kSsse3;
  if (level == "avx2") return VectorLevel::kAvx2;
  return VectorLevel::kAvx512Vbmi;
}

std::atomic<VectorLevel> limit{VectorLevel::kAvx512Vbmi};

}  // namespace

VectorLevel UsableVectorLevel() {
  static const VectorLevel detected = std::min(DetectedLevel(), LevelFromEnvironment());
  return std::min(detected, limit.load(std::memory_order_relaxed));
}

void LimitVectorLevel(VectorLevel level) { limit.store(level, std::memory_order_relaxed); }

}  // namespace flipstrip
