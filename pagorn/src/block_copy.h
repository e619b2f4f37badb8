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

namespace pagorn {

inline constexpr std::size_t kBlockSlack = 128;

// 64 bytes in vector moves: the compiler's own expansion of such a copy takes twice the
// instructions.
[[gnu::always_inline]] inline void Copy64(char* dst, const char* src) {
#if defined(__SSE2__)
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16));
  const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 32));
  const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 48));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), a);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16), b);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 32), c);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 48), d);
#else
  std::memcpy(dst, src, 64);
#endif
}

// Copies n bytes; reads and writes up to 127 bytes beyond them. Most lines are copied in one
// piece of 128 bytes, whatever their length, so the copy does not branch on it.
[[gnu::always_inline]] inline void CopyBlocks(char* dst, const char* src, std::size_t n) {
  Copy64(dst, src);
  Copy64(dst + 64, src + 64);
  for (std::size_t i = 128; i < n; i += 64) Copy64(dst + i, src + i);
}

// Sets n bytes to c; writes up to 31 bytes beyond them.
[[gnu::always_inline]] inline void FillBlocks(char* dst, char c, std::size_t n) {
  for (std::size_t i = 0; i < n; i += 32) std::memset(dst + i, c, 32);
}

inline bool IsLineStop(char c) { return c == '\n' || c == '\r' || c == 0 || c == 0x1a; }

// The control characters (below 20h) among the 64 bytes at p, bit i for byte i. Every byte
// where a line read in text mode stops or needs cooking (newline, CR, NUL, Ctrl-Z) is one;
// callers pass over the others (tabs, form feeds) themselves.
[[gnu::always_inline]] inline uint64_t ControlMask(const char* p) {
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

// The bits below `n` of a mask (n at most 64).
inline uint64_t LowBits(std::size_t n) { return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1; }

// The first newline, CR, NUL or Ctrl-Z in the n bytes at p, or n when there is none. Reads up
// to 63 bytes beyond the n.
inline std::size_t FindLineStop(const char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; i += 64) {
    for (uint64_t controls = ControlMask(p + i); controls != 0; controls &= controls - 1) {
      const std::size_t at = i + static_cast<std::size_t>(__builtin_ctzll(controls));
      if (at >= n) return n;
      if (IsLineStop(p[at])) return at;
    }
  }
  return n;
}

}  // namespace pagorn
