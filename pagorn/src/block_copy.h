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

inline constexpr std::size_t kBlockSlack = 64;

// Copies n bytes; reads and writes up to 63 bytes beyond them. Most lines are copied in one
// piece of 64 bytes, whatever their length, so the copy does not branch on it.
inline void CopyBlocks(char* dst, const char* src, std::size_t n) {
  std::memcpy(dst, src, 64);
  for (std::size_t i = 64; i < n; i += 32) std::memcpy(dst + i, src + i, 32);
}

// Sets n bytes to c; writes up to 31 bytes beyond them.
inline void FillBlocks(char* dst, char c, std::size_t n) {
  for (std::size_t i = 0; i < n; i += 32) std::memset(dst + i, c, 32);
}

inline bool IsLineStop(char c) { return c == '\n' || c == '\r' || c == 0 || c == 0x1a; }

// The bytes among the 64 at p where a line read in text mode stops or needs cooking (newline,
// CR, NUL, Ctrl-Z), bit i for byte i.
inline uint64_t StopMask(const char* p) {
#if defined(__SSE2__)
  const __m128i newline = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i ctrl_z = _mm_set1_epi8(0x1a);
  const __m128i nul = _mm_setzero_si128();
  uint64_t mask = 0;
  for (int k = 0; k < 4; ++k) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const __m128i hits =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, newline), _mm_cmpeq_epi8(block, cr)),
                     _mm_or_si128(_mm_cmpeq_epi8(block, ctrl_z), _mm_cmpeq_epi8(block, nul)));
    mask |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(hits))} << (16 * k);
  }
  return mask;
#else
  uint64_t mask = 0;
  for (int i = 0; i < 64; ++i) mask |= uint64_t{IsLineStop(p[i])} << i;
  return mask;
#endif
}

// The bits below `n` of a mask (n at most 64).
inline uint64_t LowBits(std::size_t n) { return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1; }

// The first stop (see StopMask) in the n bytes at p, or n when there is none. Reads up to 63
// bytes beyond the n.
inline std::size_t FindLineStop(const char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; i += 64) {
    if (const uint64_t stops = StopMask(p + i); stops != 0) {
      return std::min(n, i + static_cast<std::size_t>(__builtin_ctzll(stops)));
    }
  }
  return n;
}

}  // namespace pagorn
