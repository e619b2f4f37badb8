// The document loop, dot commands, header and footer tables and the page state machine.
#include <algorithm>
#include <cstring>
#include <limits>

#include "pagorn.h"
#include "parse.h"

namespace pagorn {

namespace {

// A document read takes at most 254 characters and their newline.
constexpr std::size_t kDocReadMax = 254;

// Page lines are 16-bit; a number beyond that range stops at its limits.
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

void Pagorn::AdvanceLine() {
  s_.LineNum = Next(s_.LineNum);
  if (s_.LineNum >= s_.LastLine) {
    PrintFooters();
    s_.LineNum = 1;
    ++s_.PageNumber;
  }
  if (s_.LineNum > s_.PageLength) {
    s_.LineNum = 1;
    ++s_.PageNumber;
  }
}

void Pagorn::PrintDocument(TextReader& in) {
  if (mode_ == CharMode::kUtf8) {
    in.SkipByteOrderMark();
    in.set_whole_characters(true);
  }
  TextLine line;
  // Only the first piece of a long line can be a command: the rest of it is text, dot or not.
  for (bool starts_line = true; !out_.failed() && in.NextLine(kDocReadMax, line);
       starts_line = line.ends_line) {
    XlateLine(line.text, starts_line);
  }
}

void Pagorn::XlateLine(std::string_view line, bool starts_line) {
  if (starts_line && !line.empty() && line[0] == '.') {
    // Commands read fixed fields, past the end of a short line too: a zeroed buffer.
    LineBuf command{};
    std::memcpy(command.data(), line.data(), std::min(line.size(), kLineSize - 1));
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
  if (s_.LineNum <= s_.LastLine) PrintOneLine(line);
  AdvanceLine();
}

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
  ++s_.PageNumber;
  s_.LineNum = 1;
}

void Pagorn::SetPageNumber(const char* line) { s_.PageNumber = ReadNumber(line + kNumberPos); }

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
