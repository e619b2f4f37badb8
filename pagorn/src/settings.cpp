// Settings, the parameter file "pagorn.pfd", translation entries and the printer set-up string.
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "pagorn.h"
#include "parse.h"

namespace pagorn {

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A parameter-file read takes at most 253 characters and their newline.
constexpr std::size_t kParmReadMax = 253;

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

void Pagorn::RecheckIdentityTable() {
  identity_table_ = true;
  for (int i = 1; i < 256; ++i) identity_table_ = identity_table_ && s_.CharTbl[i] == i;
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

void Pagorn::TranslateChar(const char* line) { ApplyTranslation(line); }

std::string Pagorn::ApplyTranslation(const char* line) {
  // The value field is the 8 characters at the value; a short text is padded with zeros.
  char field[9] = {};
  std::strncpy(field, line + StripLine(line), 8);
  const int32_t from = ReadNumber(field);
  const char* comma = std::strchr(field, ',');
  // The table has 256 entries and the field is all there is: anything else changes nothing.
  if (comma == nullptr) {
    const std::string shown(field, std::strcspn(field, "\n"));
    return "\"" + shown + "\" has no comma in its first 8 characters; ignored";
  }
  if (from < 0 || from > 255)
    return "character " + std::to_string(from) + " is not 0 to 255; ignored";
  const int32_t to = ReadNumber(comma + 1);
  s_.CharTbl[static_cast<std::size_t>(from)] = static_cast<uint8_t>(to);
  RecheckIdentityTable();
  if (to < 0 || to > 255) {
    return "code " + std::to_string(to) + " is not 0 to 255; taken as " +
           std::to_string(static_cast<uint8_t>(to));
  }
  return "";
}

void Pagorn::InitPrinter(const char* line) { SendInitString(line); }

bool Pagorn::SendInitString(const char* line) {
  const char* p = std::strchr(line, '=');
  if (p == nullptr) return true;
  ++p;
  while (*p == ' ') ++p;
  if (*p == '\0') return true;
  ++p;  // the backslash that introduces the first code
  bool fit = true;
  while (*p != '\0' && *p != '\n' && *p != ';') {
    const int32_t code = ReadNumber(p);
    fit = fit && code >= 0 && code <= 255;
    while (*p != '\0' && *p != '\\' && *p != ';') ++p;
    out_.PutChar(static_cast<char>(static_cast<uint8_t>(code)));
    if (*p == '\\') ++p;
  }
  return fit;
}

void Pagorn::SetPrtFileDefParms(const std::string& path) {
  int error = 0;
  std::unique_ptr<FdSource> file = FdSource::OpenRegular(path, error);
  if (!file) {
    // No parameter file is the usual case; one that is there but cannot be read is worth a word.
    if (error == FdSource::kNotRegular) {
      Warn(0, "cannot read it: it is not a regular file");
    } else if (error != ENOENT && error != ENOTDIR) {
      Warn(0, std::string("cannot read it: ") + std::strerror(error));
    }
    return;
  }
  TextReader in(*file);
  ReadParms(in);
  if (in.error() != 0) Warn(0, std::string("read error: ") + std::strerror(in.error()));
}

namespace {

// The text with its control characters written out as \xHH: a warning quotes lines of the
// parameter file, and their bytes must not reach the terminal as commands. C1 controls count
// too, in their UTF-8 form; other bytes pass, so that UTF-8 text stays readable.
std::string Escaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  const auto escape = [&shown](unsigned char byte) {
    shown += "\\x";
    shown += kHex[byte >> 4];
    shown += kHex[byte & 0xF];
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      escape(byte);
      escape(next);
      ++i;
    } else if (byte < 0x20 || byte == 0x7F) {
      escape(byte);
    } else {
      shown += text[i];
    }
  }
  return shown;
}

}  // namespace

void Pagorn::Warn(int line_no, const std::string& message) {
  if (warnings_ == nullptr) return;
  std::string text = "pagorn: " + parm_name_;
  if (line_no > 0) text += ":" + std::to_string(line_no);
  text += ": " + message;
  text = Escaped(text) + "\n";
  warnings_->Write(text.data(), text.size());
}

namespace {

// A byte setting and how a value maps to it: the setting holds value - bias, kept to 8 bits.
struct ByteSetting {
  const char* keyword;
  std::size_t length;
  uint8_t PagornState::*field;
  int bias;
  bool sets_last_line;
};

constexpr ByteSetting kByteSettings[] = {
    {"formfeed", 8, &PagornState::FormFeed, 0, false},
    {"pagelen", 7, &PagornState::PageLength, 0, true},
    {"mt", 2, &PagornState::MarginTop, 0, false},
    {"mb", 2, &PagornState::MarginBottom, 0, true},
    {"mr", 2, &PagornState::MarginRight, 1, false},
    {"po", 2, &PagornState::MarginLeft, 1, false},
};

// The keyword part of a line with "=", for the message about an unknown one.
std::string KeywordOf(const char* line) {
  std::string name(line, static_cast<std::size_t>(std::strchr(line, '=') - line));
  while (!name.empty() && IsSpace(name.back())) name.pop_back();
  return name;
}

}  // namespace

void Pagorn::ReadParms(TextReader& in) {
  if (mode_ == CharMode::kUtf8) in.SkipByteOrderMark();
  LineBuf line;
  int cut_initstring = 0;  // the line of an initialisation string that filled a whole read
  for (int line_no = 1;; ++line_no) {
    line.fill('\0');
    if (!in.ReadLine(line.data(), kParmReadMax)) break;
    // The line went on past the read with more than its newline: the codes in the rest of it
    // were not sent.
    if (cut_initstring != 0 && line[0] != '\n') {
      Warn(cut_initstring, "initstring: longer than " + std::to_string(kParmReadMax) +
                               " characters; the codes after them are not sent");
    }
    cut_initstring = 0;
    const char* text = line.data();
    // The keywords in the order they are tried; the first that matches decides.
    const ByteSetting* setting = nullptr;
    for (const ByteSetting& b : kByteSettings) {
      if (StartsWithWord(text, b.keyword, b.length)) {
        setting = &b;
        break;
      }
    }
    if (setting != nullptr) {
      const int32_t value = ReadNumber(text + StripLine(text));
      const uint8_t kept = static_cast<uint8_t>(static_cast<uint32_t>(value) - setting->bias);
      s_.*(setting->field) = kept;
      if (setting->sets_last_line) {
        s_.LastLine = static_cast<int16_t>(s_.PageLength - s_.MarginBottom);
      }
      if (value < setting->bias || value > 255 + setting->bias) {
        Warn(line_no, std::string(setting->keyword, setting->length) + "=" + std::to_string(value) +
                          " is not " + std::to_string(setting->bias) + " to " +
                          std::to_string(255 + setting->bias) + "; taken as " +
                          std::to_string(kept + setting->bias));
      }
    } else if (StartsWithWord(text, "xl", 2)) {
      if (const std::string problem = ApplyTranslation(text); !problem.empty()) {
        Warn(line_no, "xl: " + problem);
      }
    } else if (StartsWithWord(text, "initstring", 10)) {
      if (!SendInitString(text))
        Warn(line_no, "initstring: a code is not 0 to 255; its low 8 bits are sent");
      const std::size_t length = std::strlen(text);
      if (length == kParmReadMax && text[length - 1] != '\n') cut_initstring = line_no;
    } else if (std::strchr(text, '=') != nullptr) {
      Warn(line_no, "unknown setting \"" + KeywordOf(text) + "\"; line ignored");
    }
  }
  CheckSettings();
}

void Pagorn::CheckSettings() {
  const int ml = s_.MarginLeft;
  const int mr = s_.MarginRight;
  room_for_body_ = s_.MarginTop < s_.LastLine;
  if (!room_for_body_) {
    Warn(0, "no page has room for a body line: " + std::to_string(s_.MarginTop) +
                " header lines, footers from page line " + std::to_string(s_.LastLine));
  }
  if (2 * ml + mr + 1 > static_cast<int>(kLineSize) - 1 ||
      ml + mr + 2 > static_cast<int>(kLineSize) - 1) {
    Warn(0, "po=" + std::to_string(ml + 1) + " and mr=" + std::to_string(mr + 1) +
                " need lines longer than 255 characters; they are cut at 255");
  }
}

}  // namespace pagorn
