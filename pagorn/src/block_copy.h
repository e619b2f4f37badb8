// Copies, fills and searches for short runs in whole blocks. Library calls cost more than the
// work itself on lines of a few dozen bytes; these helpers trade that for reading and writing
// up to kBlockSlack - 1 bytes past the run, so callers keep that much room behind their buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pagorn {

inline constexpr std::size_t kBlockSlack = 64;

// Copies n bytes; reads and writes up to 31 bytes beyond them.
inline void CopyBlocks(char* dst, const char* src, std::size_t n) {
  for (std::size_t i = 0; i < n; i += 32) std::memcpy(dst + i, src + i, 32);
}

// Sets n bytes to c; writes up to 31 bytes beyond them.
inline void FillBlocks(char* dst, char c, std::size_t n) {
  for (std::size_t i = 0; i < n; i += 32) std::memset(dst + i, c, 32);
}

// The first c in the n bytes at p, or null; reads up to 63 bytes beyond them. Most lines end
// within the first 64 bytes, so the loop seldom turns.
inline const char* FindByte(const char* p, char c, std::size_t n) {
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(c);
  const auto mask16 = [&](const char* at) -> uint64_t {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, wanted)));
  };
  for (std::size_t i = 0; i < n; i += 64) {
    const char* q = p + i;
    const uint64_t mask =
        mask16(q) | mask16(q + 16) << 16 | mask16(q + 32) << 32 | mask16(q + 48) << 48;
    if (mask != 0) {
      const std::size_t at = i + static_cast<std::size_t>(__builtin_ctzll(mask));
      return at < n ? p + at : nullptr;
    }
  }
  return nullptr;
#else
  return static_cast<const char*>(std::memchr(p, c, n));
#endif
}

}  // namespace pagorn
