// Characters of a line in the two modes: every byte one character of one column, or UTF-8
// characters counted by their display width.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pagorn {

enum class CharMode {
  kBytes,  // every byte is one character, one column wide
  kUtf8,   // valid UTF-8 sequences are characters of their display width; other bytes one column
};

// One character at the start of some bytes.
struct Char {
  uint8_t size;     // bytes it takes: 1 for ASCII and for a byte that begins no valid sequence
  uint8_t columns;  // 0 for combining marks, 2 for wide characters, 1 otherwise
};

// Display width of a code point at or above 80h.
int WideCharColumns(char32_t code);

// The UTF-8 character that begins the `n` bytes at `p` (n at least 1).
Char DecodeChar(const unsigned char* p, std::size_t n);

inline constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

}  // namespace pagorn
