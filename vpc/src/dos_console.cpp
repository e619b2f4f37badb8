// The DOS console: teletype output and the buffered line input behind scanf's "%d" and "%u".
#include <zentrel/vpc/dos_console.h>

#include <cctype>
#include <cstdlib>
#include <string>

namespace zentrel::vpc {
namespace {

constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kEnter = 0x0D;
constexpr uint8_t kBell = 0x07;
// DOS keeps 128 bytes for a console line, the CR included; a key beyond that only beeps.
constexpr size_t kMaxLineLength = 127;

bool IsBlank(const std::string& line) {
  for (char c : line) {
    if (std::isspace(static_cast<unsigned char>(c)) == 0) return false;
  }
  return true;
}

}  // namespace

void DosConsole::Write(std::string_view text) {
  for (char c : text) {
    if (c == '\n') pc_.Teletype('\r');
    pc_.Teletype(static_cast<uint8_t>(c));
  }
}

std::string DosConsole::ReadLine() {
  std::string line;
  for (;;) {
    const uint8_t character = pc_.WaitForKey().character;
    if (character == kEnter) {
      Write("\n");
      return line;
    }
    if (character == kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        Write("\b \b");
      }
    } else if (character >= 0x20 && character != 0x7F) {
      // Extended keys (character 0), Ctrl-Backspace and the other control characters are not
      // part of a number's line; DOS's own editing keys are not offered.
      if (line.size() < kMaxLineLength) {
        line.push_back(static_cast<char>(character));
        pc_.Teletype(character);
      } else {
        pc_.Teletype(kBell);
      }
    }
  }
}

std::optional<long> DosConsole::ReadNumber(bool unsigned_conversion) {
  std::string line = ReadLine();
  // scanf skips white space before a number, line ends included, so blank lines wait for more.
  while (IsBlank(line)) line = ReadLine();
  const char* begin = line.c_str();
  char* end = nullptr;
  const long value = unsigned_conversion ? static_cast<long>(std::strtoul(begin, &end, 10))
                                         : std::strtol(begin, &end, 10);
  // Whatever follows the number, or the whole line when it held none, is dropped with the line:
  // the next read waits for a new one instead of meeting the same characters again.
  if (end == begin) return std::nullopt;
  return value;
}

}  // namespace zentrel::vpc
