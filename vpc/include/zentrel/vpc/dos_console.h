// The DOS console: formatted output and line input at the BIOS cursor of the shown page, as a DOS
// program sees them, through the PC services.
#pragma once

#include <zentrel/screenlib/pc_services.h>

#include <optional>
#include <string>
#include <string_view>

namespace zentrel::vpc {

class DosConsole {
 public:
  // Pre: `pc` outlives the console.
  explicit DosConsole(zentrel::PcServices& pc) : pc_(pc) {}

  // Writes the text through teletype output ("\n" as CR LF, as DOS does for the console).
  void Write(std::string_view text);

  // Reads one line as a "%d" (or, with `unsigned_conversion`, "%u") read does: characters typed
  // are echoed at the cursor, Backspace edits, Enter ends the line and moves the cursor to the
  // start of the next line; leading blank lines are skipped as scanf skips white space. Gives the
  // number as the C library converts it, or nothing when the reply is no number; the rest of the
  // line is dropped either way. Throws EndOfInput when input ends.
  std::optional<long> ReadNumber(bool unsigned_conversion = false);

 private:
  // One line as DOS's buffered console input gives it, without the CR.
  std::string ReadLine();

  zentrel::PcServices& pc_;
};

}  // namespace zentrel::vpc
