#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/pixel_buffer.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define FLIPSTRIP_X86_64 1
// Functions that use more than every x86-64 processor has; called only where UsableVectorLevel()
// says the processor runs them.
#define FLIPSTRIP_SSSE3 __attribute__((target("ssse3")))
#define FLIPSTRIP_AVX2 __attribute__((target("avx2")))
#define FLIPSTRIP_AVX512_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))
#endif

// How the picture readers' vector paths write a row of pixels.
namespace flipstrip {

// A picture larger than this will not stay in the caches until it is shown anyway, so its pixels
// go out with streaming stores: they skip reading each line in before writing over it, a third of
// the memory traffic, and leave the file's row buffer in the cache, which more than halves the time
// of a large picture. Smaller ones are written as usual and stay there for whoever reads them next.
inline constexpr std::uint64_t kStreamingBytes = std::uint64_t{1} << 20;

inline bool StreamsPixels(std::uint64_t width, std::uint64_t height) {
  return width * height * sizeof(TPixel) >= kStreamingBytes;
}

#if FLIPSTRIP_X86_64

// A streaming store of Bytes needs an address aligned to Bytes, and a row may start anywhere: how
// many of the row's first pixels (at most width) come before the first aligned one.
template <std::size_t Bytes>
inline std::int32_t PixelsBeforeAligned(const TPixel* row, std::int32_t width) {
  const std::size_t misaligned = reinterpret_cast<std::uintptr_t>(row) % Bytes;
  return std::min(width, std::int32_t((Bytes - misaligned) % Bytes / sizeof(TPixel)));
}

// Four pixels; a streaming store needs at to be 16-byte aligned.
template <bool Streaming>
inline void Store4(TPixel* at, __m128i pixels) {
  if constexpr (Streaming)
    _mm_stream_si128(reinterpret_cast<__m128i*>(at), pixels);
  else
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), pixels);
}

// Eight pixels; a streaming store needs at to be 32-byte aligned.
template <bool Streaming>
FLIPSTRIP_AVX2 inline void Store8(TPixel* at, __m256i pixels) {
  if constexpr (Streaming)
    _mm256_stream_si256(reinterpret_cast<__m256i*>(at), pixels);
  else
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), pixels);
}

// Sixteen pixels; a streaming store needs at to be 64-byte aligned.
template <bool Streaming>
FLIPSTRIP_AVX512_VBMI inline void Store16(TPixel* at, __m512i pixels) {
  if constexpr (Streaming)
    _mm512_stream_si512(reinterpret_cast<__m512i*>(at), pixels);
  else
    _mm512_storeu_si512(at, pixels);
}

inline __m128i Load16Bytes(const std::uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

// Streaming stores are weakly ordered: a stage that makes them holds one of these, so that they are
// done before anything after the stage (handing the picture to another thread included), also when
// it stops with an exception.
class StreamingFence {
 public:
  StreamingFence() = default;
  StreamingFence(const StreamingFence&) = delete;
  StreamingFence& operator=(const StreamingFence&) = delete;
  ~StreamingFence() { _mm_sfence(); }
};

#endif

}  // namespace flipstrip
