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

inline bool Pagorn::InNumberArea() const {
  return s_.LineNum <= s_.MarginTop || s_.LineNum >= s_.PageLength - s_.MarginBottom;
}

inline std::size_t Pagorn::PrepareLine(std::string_view text, char* out) const {
  const int ml = s_.MarginLeft;
  // Input columns 0 to ML + MR are used; the rest of the line is dropped.
  const std::size_t columns = static_cast<std::size_t>(ml + s_.MarginRight + 1);
  const std::size_t room = static_cast<std::size_t>(kMaxText - ml);
  FillBlocks(out, ' ', static_cast<std::size_t>(ml));
  // In UTF-8 mode the columns may take more bytes than their number.
  const std::size_t searched =
      mode_ == CharMode::kBytes ? std::min(text.size(), columns) : text.size();
  const bool numbers = InNumberArea() && std::memchr(text.data(), '#', searched) != nullptr;
  // Bytes are characters in byte mode, and in any mode when the whole text is taken.
  // An ASCII start one byte longer than the columns (no combining mark behind the cut) is cut
  // as bytes are.
  if (!numbers && (mode_ == CharMode::kBytes || text.size() <= std::min(columns, room) ||
                   (columns < room && IsAscii(text.data(), std::min(text.size(), columns + 1))))) {
    const std::size_t n = std::min(text.size(), std::min(columns, room));
    CopyBlocks(out + ml, text.data(), n);
    return static_cast<std::size_t>(ml) + n;
  }
  return PrepareChars(text, numbers, out);
}

inline void Pagorn::PrintBodyLine(std::string_view text) {
  // The prepared and translated line is built right in the output buffer.
  char* out = out_.Reserve();
  std::size_t size = PrepareLine(text, out);
  if (!identity_table_) size = TranslateText(out, size);
  if (table_makes_newline_ && std::memchr(out, '\n', size) != nullptr) {
    // A translated newline still leaves as CR LF: the text-mode writer converts it.
    char line[kLineSize];
    std::memcpy(line, out, size);
    out_.PutLine(line, size);
    return;
  }
  out[size++] = '\r';
  out[size++] = '\n';
  out_.Commit(size);
}

}  // namespace pagorn
