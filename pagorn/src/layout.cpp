// Line layout: offset, cut, page number, justification and translation of one printed line.
//
// Every routine keeps its result within the 256-byte line: a line that would need more than 255
// bytes is cut at 255, never inside a character. In UTF-8 mode the text area is measured in
// display columns; in byte mode, and for lines that are all ASCII, a column is a byte.
#include <algorithm>
#include <charconv>
#include <cstring>

#include "pagorn.h"

namespace pagorn {

namespace {

constexpr std::size_t kMaxText = kLineSize - 1;

bool IsAscii(std::string_view text) {
  unsigned char any = 0;
  for (const char c : text) any |= static_cast<unsigned char>(c);
  return any < 0x80;
}

}  // namespace

Char Pagorn::CharAt(const char* p, std::size_t n) const {
  if (mode_ == CharMode::kBytes) return {1, 1};
  return FirstCluster(p, n);
}

std::size_t Pagorn::PrepareLine(std::string_view text, char* out) const {
  const std::size_t offset = s_.MarginLeft;
  std::memset(out, ' ', offset);
  // Input columns 0 to ML + MR are used; the rest of the line is dropped.
  const std::size_t columns = offset + s_.MarginRight + 1;
  const std::size_t room = kMaxText - offset;
  const bool bytes = mode_ == CharMode::kBytes;
  // "##" is a page number where the page line lies in the header or the footer area.
  const bool number_area =
      s_.LineNum <= s_.MarginTop || s_.LineNum >= s_.PageLength - s_.MarginBottom;
  // In UTF-8 mode the columns may take more bytes than their number.
  const std::size_t searched = bytes ? std::min(text.size(), columns) : text.size();
  const bool numbers = number_area && std::memchr(text.data(), '#', searched) != nullptr;
  // Bytes are characters in byte mode, and in any mode when the whole text is taken, as no
  // character is narrower than its bytes. An ASCII start one byte longer than the columns (no
  // combining mark behind the cut) is cut as bytes are.
  if (!numbers && (bytes || text.size() <= std::min(columns, room) ||
                   (columns < room && IsAscii(text.substr(0, columns + 1))))) {
    // The whole text goes behind the offset; the line keeps what the columns take.
    std::memcpy(out + offset, text.data(), text.size());
    return offset + std::min({text.size(), columns, room});
  }
  return PrepareChars(text, numbers, out);
}

std::size_t Pagorn::PrepareChars(std::string_view text, bool numbers, char* out) const {
  const std::size_t columns = static_cast<std::size_t>(s_.MarginLeft + s_.MarginRight + 1);
  const bool bytes = mode_ == CharMode::kBytes;
  if (!numbers && !bytes) {
    // Without page numbers the columns never run over, so a mark of no width is always taken:
    // the cut is where whole clusters stop fitting the columns or the line.
    const std::size_t size = FitClusters(text, columns, kMaxText - s_.MarginLeft).size;
    std::memcpy(out + s_.MarginLeft, text.data(), size);
    return s_.MarginLeft + size;
  }
  ClusterWalker clusters(bytes ? std::string_view() : text);
  std::size_t size = s_.MarginLeft;  // the prepared line, without the text from `taken` to `i`
  std::size_t used = 0;              // input columns taken
  std::size_t taken = 0, i = 0;
  while (i < text.size()) {
    if (numbers && text[i] == '#' && i + 1 < text.size() && text[i + 1] == '#') {
      if (used >= columns) break;
      std::memcpy(out + size, text.data() + taken, i - taken);
      size += i - taken;
      char number[24];
      const auto result = std::to_chars(number, number + sizeof number, s_.PageNumber);
      const std::size_t n =
          std::min(static_cast<std::size_t>(result.ptr - number), kMaxText - size);
      std::memcpy(out + size, number, n);
      size += n;
      used += 2;
      i += 2;
      taken = i;
      if (!bytes) clusters.JumpTo(i);
      continue;
    }
    const Char c = bytes ? Char{1, 1} : clusters.Next();
    // A character is taken whole or not at all; one of no width while the columns last.
    if (c.columns == 0 ? used > columns : used + c.columns > columns) break;
    if (size + (i - taken) + c.size > kMaxText) break;
    used += static_cast<std::size_t>(c.columns);
    i += c.size;
  }
  std::memcpy(out + size, text.data() + taken, i - taken);
  return size + (i - taken);
}

std::size_t Pagorn::TranslateText(char* text, std::size_t size) const {
  if (identity_table_) {
    // Only the entry of NUL may change anything; no multi-byte sequence holds that byte.
    const void* nul = std::memchr(text, 0, size);
    if (nul == nullptr) return size;
    if (s_.CharTbl[0] == 0) return static_cast<std::size_t>(static_cast<const char*>(nul) - text);
  }
  const bool bytes = mode_ == CharMode::kBytes || IsAscii({text, size});
  for (std::size_t i = 0; i < size;) {
    const std::size_t n = bytes ? 1 : CodePointSize(text + i, size - i);
    // The table holds single-byte characters; the bytes of a longer code point pass unchanged.
    if (n == 1) {
      const char c = static_cast<char>(s_.CharTbl[static_cast<unsigned char>(text[i])]);
      if (c == 0) return i;  // an entry of 0 ends the line where it is met
      text[i] = c;
    }
    i += n;
  }
  return size;
}

void Pagorn::AdjustPrintLine(LineBuf& line) {
  char work[kLineSize + kLineSize];  // the offset and the whole text
  const std::size_t size = PrepareLine({line.data(), std::strlen(line.data())}, work);
  std::memcpy(line.data(), work, size);
  std::memset(line.data() + size, 0, kLineSize - size);
}

void Pagorn::TranslatePrintLine(LineBuf& line) {
  const std::size_t length = std::strlen(line.data());
  line[TranslateText(line.data(), length)] = '\0';
}

void Pagorn::PrintOneLine(std::string_view line) {
  // The line is prepared and translated right in the writer's buffer, with room for the whole
  // text behind the offset.
  char* out = out_.Reserve(std::max(kLineSize, s_.MarginLeft + line.size()) + 2);
  std::size_t size = PrepareLine(line, out);
  if (!identity_table_) {
    size = TranslateText(out, size);
    if (std::memchr(out, '\n', size) != nullptr) {
      // Newlines made by the translation leave as CR LF too, like every other newline.
      char translated[kLineSize];
      std::memcpy(translated, out, size);
      out_.PutLine(translated, size);
      return;
    }
  }
  std::memcpy(out + size, "\r\n", 2);
  out_.Commit(out + size + 2);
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
  const std::size_t ml = s_.MarginLeft;
  const std::size_t area = ml + s_.MarginRight + 2;  // the text's last column is area - 1
  const std::size_t length = std::strlen(line.data());
  // The text from the offset on, less whole characters at its front until it fits the area.
  std::size_t from = std::min(ml, length);
  std::size_t width = 0;
  for (std::size_t i = from; i < length;) {
    const Char c = CharAt(line.data() + i, length - i);
    width += c.columns;
    i += c.size;
  }
  while (width > area - ml) {
    const Char c = CharAt(line.data() + from, length - from);
    width -= c.columns;
    from += c.size;
  }
  // The text ends on the area's last column; without text the blanks stop one before it.
  PlaceText(line, from < length ? area - width : area - 1, from, length);
}

void Pagorn::CenterLine(LineBuf& line) {
  const std::size_t ml = s_.MarginLeft;
  const std::size_t last = ml + s_.MarginRight;  // last column of the text area
  const std::size_t length = std::strlen(line.data());
  // The text: the characters from the offset that lie within the area, less those below 20h
  // at both ends; [first, end) in bytes, `columns` wide, `count` characters.
  std::size_t first = 0, end = 0, columns = 0, count = 0, counted = 0;
  std::size_t column = 0, first_column = 0;
  for (std::size_t i = 0; i < length;) {
    const Char c = CharAt(line.data() + i, length - i);
    if (column + c.columns > last + 1) break;
    if (i >= ml && (counted > 0 || static_cast<unsigned char>(line[i]) >= 0x20)) {
      if (counted == 0) {
        first = i;
        first_column = column;
      }
      ++counted;
      if (static_cast<unsigned char>(line[i]) >= 0x20) {
        end = i + c.size;
        columns = column + c.columns - first_column;
        count = counted;
      }
    }
    column += c.columns;
    i += c.size;
  }
  if (count <= 1) return;  // an empty text and a text of one character are not moved
  const int half = static_cast<int>(columns - 1) / 2;
  const int ml_signed = static_cast<int>(ml);
  // A text too wide for the area starts at the left edge.
  const int start = std::max(ml_signed + (s_.MarginRight - ml_signed) / 2 - half - 1, 0);
  PlaceText(line, static_cast<std::size_t>(start), first, end);
}

void Pagorn::PlaceText(LineBuf& line, std::size_t blanks, std::size_t from, std::size_t end) const {
  LineBuf work{};
  std::size_t size = std::min(blanks, static_cast<std::size_t>(kMaxText));
  std::memset(work.data(), ' ', size);
  for (std::size_t i = from; i < end;) {
    const Char c = CharAt(line.data() + i, end - i);
    if (size + c.size > static_cast<std::size_t>(kMaxText)) break;
    std::memcpy(work.data() + size, line.data() + i, c.size);
    size += c.size;
    i += c.size;
  }
  line = work;
}

}  // namespace pagorn
