#pragma once

// Which instructions the picture readers' pixel stages may use. Each stage keeps a plain C++ path
// that every processor runs, and picks faster ones at run time by what this processor has, never by
// the flags it was compiled with: a package built at -O2 for any x86-64 runs as fast as an -O3 build.
namespace flipstrip {

// Each level includes the ones before it.
enum class VectorLevel {
  kPortable,    // plain C++
  kSse2,        // every x86-64 processor
  kSsse3,       // byte shuffles (since about 2006, AMD since 2011)
  kAvx2,        // 32-byte registers (since about 2013)
  kAvx512Vbmi,  // 64-byte registers and byte permutes (Intel since 2019, AMD since 2022)
};

// The widest level this processor runs, held lower for the whole run by the environment variable
// FLIPSTRIP_MAX_VECTOR_LEVEL (portable, sse2, ssse3 or avx2), and narrowed by LimitVectorLevel.
VectorLevel UsableVectorLevel();

// No stage picks a level above this one from now on: the tests run the narrower paths with it on a
// processor that has wider ones. kAvx512Vbmi lifts the limit.
void LimitVectorLevel(VectorLevel level);

}  // namespace flipstrip
