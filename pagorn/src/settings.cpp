// Settings, the parameter file "pagorn.pfd", translation entries and the printer set-up string.
#include <cstring>
#include <limits>

#include "pagorn.h"
#include "parse.h"

namespace pagorn {

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A parameter-file read takes at most 253 characters.
constexpr std::size_t kParmReadSize = 254;

}  // namespace

int32_t ReadNumber(const char* text) {
  while (IsSpace(*text)) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  int64_t value = 0;
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  for (; *text >= '0' && *text <= '9'; ++text) {
    if (value < kLimit) value = value * 10 + (*text - '0');
  }
  if (value > kLimit) value = kLimit;
  if (negative) return static_cast<int32_t>(-value);
  return static_cast<int32_t>(std::min(value, kLimit - 1));
}

bool StartsWithWord(const char* line, const char* word, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    char c = line[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;  // also stops at the end of a short line
  }
  return true;
}

Pagorn::Pagorn(TextWriter& out) : out_(out) {
  for (int i = 0; i < 256; ++i) s_.CharTbl[i] = static_cast<uint8_t>(i);
}

void Pagorn::NoteTableChange() {
  identity_table_ = true;
  table_makes_newline_ = false;
  for (int i = 1; i < 256; ++i) {
    identity_table_ = identity_table_ && s_.CharTbl[i] == i;
    table_makes_newline_ = table_makes_newline_ || (i != '\n' && s_.CharTbl[i] == '\n');
  }
}

int Pagorn::StripLine(const char* line) {
  const int length = static_cast<int>(std::strlen(line));
  int i = 0;
  while (i < length && line[i] != '=') ++i;
  if (line[i] == '=') {
    ++i;
    while (i < length && line[i] == ' ') ++i;
  }
  return i;
}

void Pagorn::TranslateChar(const char* line) {
  // The value field is the 8 characters at the value; a short text is padded with zeros.
  char field[9] = {};
  std::strncpy(field, line + StripLine(line), 8);
  const int32_t from = ReadNumber(field);
  const char* comma = std::strchr(field, ',');
  // The table has 256 entries and the field is all there is: anything else changes nothing.
  if (comma == nullptr || from < 0 || from > 255) return;
  s_.CharTbl[static_cast<std::size_t>(from)] = static_cast<uint8_t>(ReadNumber(comma + 1));
  NoteTableChange();
}

void Pagorn::InitPrinter(const char* line) {
  const char* p = std::strchr(line, '=');
  if (p == nullptr) return;
  ++p;
  while (*p == ' ') ++p;
  if (*p == '\0') return;
  ++p;  // the backslash that introduces the first code
  while (*p != '\0' && *p != '\n' && *p != ';') {
    const int32_t code = ReadNumber(p);
    while (*p != '\0' && *p != '\\' && *p != ';') ++p;
    out_.PutChar(static_cast<char>(static_cast<uint8_t>(code)));
    if (*p == '\\') ++p;
  }
}

void Pagorn::SetPrtFileDefParms(const std::string& path) {
  std::unique_ptr<TextReader> in = TextReader::OpenForUpdate(path);
  if (in) ReadParms(*in);
}

void Pagorn::ReadParms(TextReader& in) {
  LineBuf line;
  for (;;) {
    line.fill('\0');
    if (!in.ReadLine(line.data(), kParmReadSize)) break;
    const char* text = line.data();
    const auto value = [&] { return static_cast<uint32_t>(ReadNumber(text + StripLine(text))); };
    const auto recompute_last_line = [&] {
      s_.LastLine = static_cast<int16_t>(s_.PageLength - s_.MarginBottom);
    };
    if (StartsWithWord(text, "formfeed", 8)) {
      s_.FormFeed = static_cast<uint8_t>(value());
    } else if (StartsWithWord(text, "pagelen", 7)) {
      s_.PageLength = static_cast<uint8_t>(value());
      recompute_last_line();
    } else if (StartsWithWord(text, "mt", 2)) {
      s_.MarginTop = static_cast<uint8_t>(value());
    } else if (StartsWithWord(text, "mb", 2)) {
      s_.MarginBottom = static_cast<uint8_t>(value());
      recompute_last_line();
    } else if (StartsWithWord(text, "mr", 2)) {
      s_.MarginRight = static_cast<uint8_t>(value() - 1);
    } else if (StartsWithWord(text, "po", 2)) {
      s_.MarginLeft = static_cast<uint8_t>(value() - 1);
    } else if (StartsWithWord(text, "xl", 2)) {
      TranslateChar(text);
    } else if (StartsWithWord(text, "initstring", 10)) {
      InitPrinter(text);
    }
  }
}

}  // namespace pagorn
