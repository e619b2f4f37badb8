#include "utf8.h"

#include <algorithm>
#include <iterator>

namespace pagorn {

namespace {

struct CharRange {
  char32_t first, last;
};

#include "char_width_table.inc"

template <std::size_t N>
bool InRanges(const CharRange (&ranges)[N], char32_t code) {
  const auto it = std::upper_bound(std::begin(ranges), std::end(ranges), code,
                                   [](char32_t c, const CharRange& r) { return c < r.first; });
  return it != std::begin(ranges) && code <= std::prev(it)->last;
}

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

int WideCharColumns(char32_t code) {
  if (InRanges(kZeroWidth, code)) return 0;
  if (InRanges(kDoubleWidth, code)) return 2;
  return 1;
}

Char DecodeChar(const unsigned char* p, std::size_t n) {
  const unsigned char b = p[0];
  if (b < 0x80) return {1, 1};
  std::size_t size;
  char32_t code, min;
  if (b >= 0xC2 && b <= 0xDF) {
    size = 2, code = b & 0x1F, min = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    size = 3, code = b & 0x0F, min = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    size = 4, code = b & 0x07, min = 0x10000;
  } else {
    return {1, 1};
  }
  if (n < size) return {1, 1};
  for (std::size_t i = 1; i < size; ++i) {
    if (!IsContinuation(p[i])) return {1, 1};
    code = code << 6 | (p[i] & 0x3F);
  }
  // Overlong forms, surrogates and code points past the last plane begin no character.
  if (code < min || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return {1, 1};
  return {static_cast<uint8_t>(size), static_cast<uint8_t>(WideCharColumns(code))};
}

}  // namespace pagorn
