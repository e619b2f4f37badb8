// Copies, fills and searches for short runs in whole blocks. Library calls cost more than the
// work itself on lines of a few dozen bytes; these helpers trade that for reading and writing
// up to kBlockSlack - 1 bytes past the run, so callers keep that much room behind their buffers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PAGORN_HAS_AVX2 1
#else
#define PAGORN_HAS_AVX2 0
#endif

namespace pagorn {

inline constexpr std::size_t kBlockSlack = 128;

// The vector instructions of the document loop, as two interchangeable sets: Sse2Blocks runs on
// every processor, Avx2Blocks does the same work in half the instructions where the processor
// has them. A function that uses Avx2Blocks must itself be compiled for AVX2 (see
// RunsWideVectors), so that its calls are inlined.
struct Sse2Blocks {
  // 32 bytes in vector moves: the compiler's own expansion of such a copy takes twice the
  // instructions.
  [[gnu::always_inline]] static void Copy32(char* dst, const char* src) {
#if defined(__SSE2__)
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16), b);
#else
    std::memcpy(dst, src, 32);
#endif
  }

  // The control characters (below 20h) among the 64 bytes at p, bit i for byte i. Every byte
  // where a line read in text mode stops or needs cooking (newline, CR, NUL, Ctrl-Z) is one;
  // callers pass over the others (tabs, form feeds) themselves.
  [[gnu::always_inline]] static uint64_t ControlMask(const char* p) {
#if defined(__SSE2__)
    const __m128i top_control = _mm_set1_epi8(0x1f);
    uint64_t mask = 0;
    for (int k = 0; k < 4; ++k) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
      const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(block, top_control), block);
      mask |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(control))} << (16 * k);
    }
    return mask;
#else
    uint64_t mask = 0;
    for (int i = 0; i < 64; ++i) mask |= uint64_t{static_cast<unsigned char>(p[i]) < 0x20} << i;
    return mask;
#endif
  }
};

#if PAGORN_HAS_AVX2
// Not always_inline: the compilers refuse that into the generic templates between here and the
// AVX2 function they end up in, but inline them there all the same.
struct Avx2Blocks {
  [[gnu::target("avx2")]] static void Copy32(char* dst, const char* src) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src)));
  }

  [[gnu::target("avx2")]] static uint64_t ControlMask(const char* p) {
    const __m256i top_control = _mm256_set1_epi8(0x1f);
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    const __m256i low_control = _mm256_cmpeq_epi8(_mm256_min_epu8(low, top_control), low);
    const __m256i high_control = _mm256_cmpeq_epi8(_mm256_min_epu8(high, top_control), high);
    return uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(low_control))} |
           uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(high_control))} << 32;
  }
};
#endif

// Whether this processor runs Avx2Blocks.
inline bool RunsWideVectors() {
#if PAGORN_HAS_AVX2
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

// Copies n bytes; reads and writes up to 95 bytes beyond them. Lines up to the usual margins
// are copied in one piece of 96 bytes, whatever their length, so the copy does not branch on
// it; every vector store costs, so the piece is no longer.
template <typename Blocks = Sse2Blocks>
[[gnu::always_inline]] inline void CopyBlocks(char* dst, const char* src, std::size_t n) {
  Blocks::Copy32(dst, src);
  Blocks::Copy32(dst + 32, src + 32);
  Blocks::Copy32(dst + 64, src + 64);
  for (std::size_t i = 96; i < n; i += 32) Blocks::Copy32(dst + i, src + i);
}

// Sets n bytes to c; writes up to 31 bytes beyond them.
[[gnu::always_inline]] inline void FillBlocks(char* dst, char c, std::size_t n) {
  for (std::size_t i = 0; i < n; i += 32) std::memset(dst + i, c, 32);
}

inline bool IsLineStop(char c) { return c == '\n' || c == '\r' || c == 0 || c == 0x1a; }

// The bits below `n` of a mask (n at most 64).
inline uint64_t LowBits(std::size_t n) { return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1; }

// The first newline, CR, NUL or Ctrl-Z in the n bytes at p, or n when there is none. Reads up
// to 63 bytes beyond the n.
inline std::size_t FindLineStop(const char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; i += 64) {
    for (uint64_t controls = Sse2Blocks::ControlMask(p + i); controls != 0;
         controls &= controls - 1) {
      const std::size_t at = i + static_cast<std::size_t>(__builtin_ctzll(controls));
      if (at >= n) return n;
      if (IsLineStop(p[at])) return at;
    }
  }
  return n;
}

}  // namespace pagorn
