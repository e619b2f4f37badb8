#include "dovrin.h"

#include <cerrno>
#include <cstring>
#include <sstream>

namespace dovrin {

namespace {

constexpr std::string_view kHelp =
    "Usage: dovrin OLDNAME NEWNAME\n"
    "Rename the directory (or file, or symbolic link) OLDNAME to NEWNAME. An existing\n"
    "NEWNAME is never replaced.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status: 0 after a rename, 1 otherwise.\n";

// Writes the whole report in one piece, so that the reason of a failed write is the one the
// write itself left in errno. Says on `err` why it failed, if it did; true when all was written.
bool Deliver(std::ostream& out, const std::string& report, std::ostream& err) {
  errno = 0;
  out << report;
  out.flush();
  if (out) return true;
  const int error = errno;
  err << "dovrin: cannot write the output";
  if (error != 0) err << ": " << std::strerror(error);
  err << '\n';
  return false;
}

}  // namespace

int RunDovrin(std::span<const std::string> params, Renamer& renamer, std::ostream& out,
              std::ostream& err) {
  std::ostringstream report;
  std::ostringstream reason;
  int status = kExitFailed;
  // A leading "--" ends the options: everything after it is a name.
  const bool options_end = !params.empty() && params[0] == "--";
  if (options_end) params = params.subspan(1);
  // Asked alone, these two are questions; beside another name they are names.
  if (!options_end && params.size() == 1 && (params[0] == "--help" || params[0] == "--version")) {
    if (params[0] == "--help") {
      report << kHelp;
    } else {
      report << "dovrin (Zentrel) " << kVersion << '\n';
    }
    status = kExitRenamed;
  } else {
    report << kBanner << kLineEnd;
    // The shell has split the command line already; a name beginning with "-" is just a name.
    if (params.size() != 2) {
      report << kUsage << kLineEnd;
      reason << "dovrin: " << params.size() << (params.size() == 1 ? " name" : " names")
             << " given; it takes the old name and the new name (dovrin --help)\n";
    } else if (const int error = renamer.RenameNoReplace(params[0], params[1]); error != 0) {
      report << kFailure << kLineEnd;
      reason << "dovrin: cannot rename \"" << params[0] << "\" to \"" << params[1]
             << "\": " << std::strerror(error) << '\n';
    } else {
      report << kSuccessStart << params[0] << kSuccessMiddle << params[1] << kSuccessEnd
             << kLineEnd;
      status = kExitRenamed;
    }
  }
  // A lost report must not pass for a finished run, even after the rename.
  if (!Deliver(out, report.str(), err)) status = kExitFailed;
  err << reason.str();
  return status;
}

}  // namespace dovrin
