// The road of a body line to the output, inline where the document loop runs it once per line.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "block_copy.h"
#include "pagorn.h"

namespace pagorn {

inline constexpr int kMaxText = static_cast<int>(kLineSize) - 1;

inline bool IsAscii(const char* p, std::size_t n) {
  uint64_t any = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    any |= word;
  }
  for (; i < n; ++i) any |= static_cast<unsigned char>(p[i]);
  return (any & 0x8080808080808080u) == 0;
}

template <typename Blocks>
[[gnu::always_inline]] inline std::size_t Pagorn::PrepareLine(std::string_view text, char* out,
                                                              const LineShape& shape,
                                                              bool number_area) const {
  FillBlocks(out, ' ', shape.offset);
  // In UTF-8 mode the columns may take more bytes than their number.
  const std::size_t searched = shape.bytes ? std::min(text.size(), shape.columns) : text.size();
  // "##" is a page number where the page line lies in the header or the footer area.
  const bool numbers = number_area && std::memchr(text.data(), '#', searched) != nullptr;
  // Bytes are characters in byte mode, and in any mode when the whole text is taken.
  // An ASCII start one byte longer than the columns (no combining mark behind the cut) is cut
  // as bytes are.
  if (!numbers && (shape.bytes || text.size() <= shape.taken ||
                   (shape.ascii_cut_as_bytes &&
                    IsAscii(text.data(), std::min(text.size(), shape.columns + 1))))) {
    const std::size_t n = std::min(text.size(), shape.taken);
    CopyBlocks<Blocks>(out + shape.offset, text.data(), n);
    return shape.offset + n;
  }
  return PrepareChars(text, numbers, out);
}

template <typename Blocks>
[[gnu::always_inline]] inline char* Pagorn::WriteBodyLine(std::string_view text, char* out,
                                                          const LineShape& shape, bool number_area,
                                                          bool translated) {
  std::size_t size = PrepareLine<Blocks>(text, out, shape, number_area);
  if (translated) {
    size = TranslateText(out, size);
    if (table_makes_newline_ && std::memchr(out, '\n', size) != nullptr) {
      PutTranslatedNewlines(out, size);
      return nullptr;
    }
  }
  std::memcpy(out + size, "\r\n", 2);
  return out + size + 2;
}

template <typename Blocks>
[[gnu::always_inline]] inline void Pagorn::PrintBodyLine(std::string_view text,
                                                         const LineShape& shape) {
  // The prepared and translated line is built right in the output buffer.
  char* end = WriteBodyLine<Blocks>(text, out_.Reserve(), shape, shape.NumberArea(s_.LineNum),
                                    !identity_table_);
  if (end != nullptr) out_.CommitTo(end);
}

}  // namespace pagorn
