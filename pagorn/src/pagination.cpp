// The document loop, dot commands, header and footer tables and the page state machine.
#include <algorithm>
#include <cstring>
#include <limits>

#include "block_copy.h"
#include "body_line.h"
#include "pagorn.h"
#include "parse.h"

namespace pagorn {

namespace {

// A document read takes at most 254 characters.
constexpr std::size_t kDocReadSize = 255;

// Page and line numbers are 16-bit; a number beyond that range stops at its limits.
int16_t ToCounter(int32_t value) {
  return static_cast<int16_t>(std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max()));
}

int16_t Next(int16_t value) { return static_cast<int16_t>(value + 1); }

// The fixed fields of "..head" and "..foot": number from position 6, code at 8, text from 9.
// Positions past the end of the line read as the zeros of the buffer.
constexpr std::size_t kNumberPos = 6;
constexpr std::size_t kCodePos = 8;
constexpr std::size_t kTextPos = 9;

char CodeOf(const char* line, std::size_t length) { return length > kCodePos ? line[kCodePos] : 0; }

std::unique_ptr<LineBuf> StoreText(const char* line, std::size_t length) {
  auto block = std::make_unique<LineBuf>();
  block->fill('\0');
  if (length > kTextPos) {
    std::memcpy(block->data(), line + kTextPos, std::min(length - kTextPos, kLineSize - 1));
  }
  return block;
}

}  // namespace

Pagorn::LineShape Pagorn::Shape() const {
  LineShape shape;
  shape.offset = s_.MarginLeft;
  // Input columns 0 to ML + MR are used; the rest of the line is dropped.
  shape.columns = shape.offset + s_.MarginRight + 1;
  const std::size_t room = static_cast<std::size_t>(kMaxText) - shape.offset;
  shape.taken = std::min(shape.columns, room);
  shape.bytes = mode_ == CharMode::kBytes;
  shape.ascii_cut_as_bytes = shape.columns < room;
  shape.number_top = s_.MarginTop;
  shape.number_from = s_.PageLength - s_.MarginBottom;
  return shape;
}

[[gnu::always_inline]] inline void Pagorn::AdvanceLine() {
  s_.LineNum = Next(s_.LineNum);
  if (s_.LineNum >= s_.LastLine) {
    PrintFooters();
    s_.LineNum = 1;
    s_.PageNumber = Next(s_.PageNumber);
  }
  if (s_.LineNum > s_.PageLength) {
    s_.LineNum = 1;
    s_.PageNumber = Next(s_.PageNumber);
  }
}

// Inlined into the document loop, which runs it once per line.
template <typename Blocks>
[[gnu::always_inline]] inline void Pagorn::XlateText(std::string_view text,
                                                     const LineShape& shape) {
  if (!text.empty() && text[0] == '.') {
    // Commands read fixed fields, past the end of a short line too: a zeroed buffer.
    LineBuf command{};
    std::memcpy(command.data(), text.data(), text.size());
    ProcessDotCmd(command.data());
    return;
  }
  while (s_.LineNum <= s_.MarginTop) {
    // The tables end at line 119; a header area reaching beyond prints empty lines there.
    if (s_.LineNum < kTableLines) {
      PrintHeaderOrFooter(s_.Headers[s_.LineNum], s_.Justify[s_.LineNum][0]);
    } else {
      out_.PutLine("", 0);
    }
    s_.LineNum = Next(s_.LineNum);
  }
  if (s_.LineNum <= s_.LastLine) PrintBodyLine<Blocks>(text, shape);
  AdvanceLine();
}

void Pagorn::PrintDocument(TextReader& in) {
  if (mode_ == CharMode::kUtf8) {
    in.SkipByteOrderMark();
    in.set_whole_characters(true);
  }
  // The margins and the mode stay as they are for the whole document.
  const LineShape shape = Shape();
#if PAGORN_HAS_AVX2
  if (wide_vectors_) {
    PrintLinesAvx2(in, shape);
    return;
  }
#endif
  PrintLinesSse2(in, shape);
}

Pagorn::Road Pagorn::OpenRoad(const LineShape& shape) const {
  Road road{out_.at(), out_.limit(), s_.LineNum, 0};
  // A line before the body needs the header first. The line before the footer block or past
  // the page's end moves the page on after it.
  if (identity_table_ && s_.LineNum > shape.number_top) {
    road.end = std::min<int>({s_.LastLine - 1, s_.PageLength, shape.number_from});
  }
  return road;
}

void Pagorn::CloseRoad(const Road& road) {
  s_.LineNum = static_cast<int16_t>(road.line_num);
  out_.CommitTo(road.out);
}

template <typename Blocks>
[[gnu::always_inline]] inline void Pagorn::PrintLines(TextReader& in, const LineShape& shape) {
  Road road = OpenRoad(shape);
  in.ReadLines<Blocks>(
      kDocReadSize - 1, [&](const TextLine& line) __attribute__((always_inline)) {
        const std::string_view text = line.text;
        if (road.line_num < road.end && road.out <= road.limit &&
            (text.empty() || text[0] != '.')) {
          road.out = WriteBodyLine<Blocks>(text, road.out, shape, false, false);
          ++road.line_num;
          return true;
        }
        CloseRoad(road);
        XlateText<Blocks>(text, shape);
        road = OpenRoad(shape);
        return !out_.failed();
      });
  CloseRoad(road);
}

void Pagorn::PrintLinesSse2(TextReader& in, const LineShape& shape) {
  PrintLines<Sse2Blocks>(in, shape);
}

#if PAGORN_HAS_AVX2
// The whole document loop compiled for AVX2, so that the vector helpers are inlined in it.
[[gnu::target("avx2")]] void Pagorn::PrintLinesAvx2(TextReader& in, const LineShape& shape) {
  PrintLines<Avx2Blocks>(in, shape);
}
#endif

void Pagorn::PrintHeaderOrFooter(const std::unique_ptr<LineBuf>& text, char code) {
  if (!text) {
    out_.PutLine("", 0);
    return;
  }
  LineBuf work = *text;
  JustifySt(work, static_cast<unsigned char>(code));
  TranslatePrintLine(work);
  out_.PutLine(work.data(), std::strlen(work.data()));
}

void Pagorn::XlateLine(LineBuf& line) {
  line[kLineSize - 1] = '\0';
  std::size_t length = std::strlen(line.data());
  // An empty read (a NUL at the start) has no last character to remove.
  if (length > 0 && line[length - 1] == '\n') --length;
  std::array<char, kLineSize + kBlockSlack> text{};
  std::memcpy(text.data(), line.data(), length);
  XlateText({text.data(), length}, Shape());
}

void Pagorn::ProcessDotCmd(const char* line) {
  struct DotCmd {
    const char* text;
    std::size_t length;
    void (Pagorn::*handler)(const char*);
  };
  static constexpr DotCmd kDotCmds[] = {
      {"..page", 6, &Pagorn::DoPageBreak}, {"..pgno", 6, &Pagorn::SetPageNumber},
      {"..head", 6, &Pagorn::SetHeader},   {"..foot", 6, &Pagorn::SetFooter},
      {"..xl", 4, &Pagorn::TranslateChar},
  };
  for (const DotCmd& cmd : kDotCmds) {
    if (StartsWithWord(line, cmd.text, cmd.length)) {
      (this->*cmd.handler)(line);
      return;
    }
  }
}

void Pagorn::PrintFooters() {
  while (s_.LineNum <= s_.LastFooter && s_.LineNum <= s_.PageLength) {
    PrintHeaderOrFooter(s_.Footers[s_.LineNum], s_.Justify[s_.LineNum][1]);
    s_.LineNum = Next(s_.LineNum);
  }
  if (s_.LineNum > s_.LastFooter && s_.LineNum <= s_.PageLength) {
    out_.PutChar(static_cast<char>(s_.FormFeed));
  }
}

void Pagorn::DoPageBreak(const char*) {
  while (s_.LineNum < s_.LastLine) {
    out_.PutLine("", 0);
    s_.LineNum = Next(s_.LineNum);
  }
  PrintFooters();
  s_.PageNumber = Next(s_.PageNumber);
  s_.LineNum = 1;
}

void Pagorn::SetPageNumber(const char* line) {
  s_.PageNumber = ToCounter(ReadNumber(line + kNumberPos));
}

void Pagorn::SetHeader(const char* line) {
  const int32_t n = ReadNumber(line + kNumberPos);
  if (n < 0 || n >= kTableLines) return;
  const std::size_t length = std::strlen(line);
  s_.Headers[n] = StoreText(line, length);
  s_.Justify[n][0] = CodeOf(line, length);
}

void Pagorn::SetFooter(const char* line) {
  const int32_t n = ReadNumber(line + kNumberPos);
  // Lowered before the range test, so a negative number moves the footer block too.
  if (n < s_.LastLine) s_.LastLine = ToCounter(n);
  if (n < 0 || n >= kTableLines) return;
  const std::size_t length = std::strlen(line);
  s_.Footers[n] = StoreText(line, length);
  s_.Justify[n][1] = CodeOf(line, length);
  if (n > s_.LastFooter) s_.LastFooter = static_cast<int16_t>(n);
}

}  // namespace pagorn
