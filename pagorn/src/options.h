// The command line: options and the one document.
#pragma once

#include <string>
#include <string_view>

#include "utf8.h"

namespace pagorn {

inline constexpr std::string_view kUsage = "Usage: pagorn [--utf8 | --bytes] DOCUMENT\n";

// What the command line asks for.
struct Options {
  enum class Action { kPrint, kHelp, kVersion, kUsageError };
  Action action = Action::kPrint;
  CharMode mode = CharMode::kBytes;
  std::string document;  // the path, or "-" for standard input
  std::string problem;   // what is wrong with a command line that is a usage error
};

// Reads the arguments after the program's name; `locale_mode` is the mode when no option
// chooses one.
Options ParseArguments(int argc, const char* const* argv, CharMode locale_mode);

}  // namespace pagorn
