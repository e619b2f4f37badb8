#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "renamer.h"

namespace dovrin {

// Every output line ends with CR LF, as the program has always written them.
inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr std::string_view kBanner = "DOVRIN - rename a subdirectory";
inline constexpr std::string_view kUsage = "syntax:  dovrin oldname newname";
inline constexpr std::string_view kSuccessStart = "subdirectory \"";
inline constexpr std::string_view kSuccessMiddle = "\" renamed to \"";
inline constexpr std::string_view kSuccessEnd = "\"  ";
inline constexpr std::string_view kFailure = "dovrin operation unsuccessful";
inline constexpr std::string_view kVersion = ZENTREL_VERSION;

inline constexpr int kExitRenamed = 0;
// A refused rename and a wrong parameter count both end with this, so scripts can tell.
inline constexpr int kExitFailed = 1;

// Runs the program on its parameters (argv without the program name): the banner, then either
// the usage line or the rename and its result line, all written to out; --help or --version
// alone answer on out instead. A leading "--" ends the options: it is dropped and what follows
// are names. Reasons (a usage error, why a rename was refused, why out could not be written) go
// to err. Names are handed to the renamer whole and shown whole. Returns the exit status.
int RunDovrin(std::span<const std::string> params, Renamer& renamer, std::ostream& out,
              std::ostream& err);

}  // namespace dovrin
