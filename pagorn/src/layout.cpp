// Line layout: offset, cut, page number, justification and translation of one printed line.
//
// Every routine keeps its result within the 256-byte line: a line that would need more than 255
// characters is cut at 255.
#include <algorithm>
#include <charconv>
#include <cstring>

#include "block_copy.h"
#include "pagorn.h"

namespace pagorn {

namespace {

constexpr int kMaxText = static_cast<int>(kLineSize) - 1;

// The line's character at `pos`, with everything past the buffer reading as zero: the text
// area may reach beyond 256 bytes with large margins.
unsigned char CharAt(const LineBuf& line, int pos) {
  return pos < static_cast<int>(kLineSize) ? static_cast<unsigned char>(line[pos]) : 0;
}

}  // namespace

void Pagorn::AdjustPrintLine(LineBuf& line) {
  const int ml = s_.MarginLeft;
  const int mr = s_.MarginRight;
  LineBuf work;
  work.fill('\0');
  std::memset(work.data(), ' ', static_cast<std::size_t>(ml));
  int out = ml;
  // Input positions 0 to ML + MR are used; the rest of the line is dropped.
  const int length = static_cast<int>(std::strlen(line.data()));
  const int limit = std::min(length, ml + mr + 1);
  const bool in_area = s_.LineNum <= s_.MarginTop || s_.LineNum >= s_.PageLength - s_.MarginBottom;
  if (!in_area) {
    const int n = std::min(limit, kMaxText - out);
    std::memcpy(work.data() + out, line.data(), static_cast<std::size_t>(std::max(n, 0)));
  } else {
    for (int i = 0; i < limit && out < kMaxText;) {
      if (line[i] == '#' && line[i + 1] == '#') {
        char number[8];
        const auto result = std::to_chars(number, number + sizeof number, s_.PageNumber);
        const int n = std::min(static_cast<int>(result.ptr - number), kMaxText - out);
        std::memcpy(work.data() + out, number, static_cast<std::size_t>(n));
        out += n;
        i += 2;
      } else {
        work[out++] = line[i++];
      }
    }
  }
  line = work;
}

void Pagorn::TranslatePrintLine(LineBuf& line) {
  if (identity_table_) return;
  // An entry of 0 ends the line where it is written.
  for (std::size_t i = 0; line[i] != '\0'; ++i) {
    line[i] = static_cast<char>(s_.CharTbl[static_cast<unsigned char>(line[i])]);
  }
}

void Pagorn::PrintOneLine(LineBuf& line) { PrintBodyLine(line, std::strlen(line.data())); }

void Pagorn::PrintBodyLine(LineBuf& line, std::size_t length) {
  if (shortcuts_ && TryPrintPlainLine(line.data(), length)) return;
  AdjustPrintLine(line);
  TranslatePrintLine(line);
  out_.PutLine(line.data(), std::strlen(line.data()));
}

bool Pagorn::TryPrintPlainLine(const char* text, std::size_t length) {
  const int ml = s_.MarginLeft;
  const int mr = s_.MarginRight;
  const int limit = std::min(static_cast<int>(length), ml + mr + 1);
  const bool in_area = s_.LineNum <= s_.MarginTop || s_.LineNum >= s_.PageLength - s_.MarginBottom;
  // Page numbers and translated newlines take the general road.
  if (table_makes_newline_ ||
      (in_area && std::memchr(text, '#', static_cast<std::size_t>(limit)) != nullptr)) {
    return false;
  }
  // The prepared line is the offset and the cut text: build it, translated, right in the output
  // buffer, the same bytes that AdjustPrintLine and TranslatePrintLine give.
  const int n = std::min(limit, kMaxText - ml);
  if (identity_table_) {
    out_.PutOffsetLine(static_cast<std::size_t>(ml), text, static_cast<std::size_t>(n));
    return true;
  }
  char* out = out_.Reserve(static_cast<std::size_t>(ml + n + 2));
  int size = 0;
  // An entry of 0 ends the line where it is met, even among the offset blanks.
  const char blank = static_cast<char>(s_.CharTbl[' ']);
  if (blank != 0 || ml == 0) {
    std::memset(out, blank, static_cast<std::size_t>(ml));
    size = ml;
    for (int i = 0; i < n; ++i) {
      const char c = static_cast<char>(s_.CharTbl[static_cast<unsigned char>(text[i])]);
      if (c == 0) break;
      out[size++] = c;
    }
  }
  out[size] = '\r';
  out[size + 1] = '\n';
  out_.Commit(static_cast<std::size_t>(size + 2));
  return true;
}

void Pagorn::JustifySt(LineBuf& line, int code) {
  AdjustPrintLine(line);
  // Alternate: right on odd pages, left on even ones (-3 is odd).
  if (code == 'A') code = s_.PageNumber % 2 != 0 ? 'R' : 'L';
  switch (code) {
    case 'C':
      CenterLine(line);
      break;
    case 'L':
      LeftJustifyLine(line);
      break;
    case 'R':
      RightJustifyLine(line);
      break;
    default:
      break;
  }
}

void Pagorn::LeftJustifyLine(LineBuf& line) {
  const int ml = s_.MarginLeft;
  const int mr = s_.MarginRight;
  const int length = static_cast<int>(std::strlen(line.data()));
  int s = ml;
  while (s < ml + mr && s < length && line[s] == ' ') ++s;
  // The whole rest of the line moves, terminator included, however long the text is.
  if (s > ml) {
    std::memmove(line.data() + ml, line.data() + s, static_cast<std::size_t>(length - s + 1));
  }
}

void Pagorn::RightJustifyLine(LineBuf& line) {
  const int ml = s_.MarginLeft;
  const int mr = s_.MarginRight;
  // The text area can end past the line buffer (ML + MR + 2 is up to 512); lay it out in full,
  // then cut.
  std::array<char, 2 * kLineSize + 8> work{};
  std::memset(work.data(), ' ', static_cast<std::size_t>(ml + mr + 1));
  int i = static_cast<int>(std::strlen(line.data()));
  int j = ml + mr + 2;
  while (j >= ml && i >= ml) work[j--] = line[i--];
  // The text's last character lands on ML + MR + 1 and the terminator behind it.
  const int end = std::min(ml + mr + 2, kMaxText);
  std::memcpy(line.data(), work.data(), static_cast<std::size_t>(end));
  line[end] = '\0';
}

void Pagorn::CenterLine(LineBuf& line) {
  const int ml = s_.MarginLeft;
  const int mr = s_.MarginRight;
  int s = ml;
  while (s <= ml + mr && CharAt(line, s) < 0x20) ++s;
  int e = ml + mr;
  while (e >= ml && CharAt(line, e) < 0x20) --e;
  if (s >= e) return;
  const int half = (e - s) / 2;
  // A text too wide for the area starts at the left edge.
  const int start = std::max(ml + (mr - ml) / 2 - half - 1, 0);
  LineBuf work;
  work.fill('\0');
  const int blanks = std::min(start, kMaxText);
  std::memset(work.data(), ' ', static_cast<std::size_t>(blanks));
  const int n = std::min(e - s + 1, kMaxText - blanks);
  std::memcpy(work.data() + blanks, line.data() + s, static_cast<std::size_t>(n));
  line = work;
}

}  // namespace pagorn
