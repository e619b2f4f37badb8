#include "dovrin.h"

namespace dovrin {

int RunDovrin(std::span<const std::string> params, Renamer& renamer, std::ostream& out) {
  out << kBanner << kLineEnd;
  // The shell has split the command line already; a name beginning with "-" is just a name.
  if (params.size() != 2) {
    out << kUsage << kLineEnd;
    return kExitFailed;
  }
  const std::string& old_name = params[0];
  const std::string& new_name = params[1];
  if (renamer.RenameNoReplace(old_name, new_name) != 0) {
    out << kFailure << kLineEnd;
    return kExitFailed;
  }
  out << kSuccessStart << old_name << kSuccessMiddle << new_name << kSuccessEnd << kLineEnd;
  return kExitRenamed;
}

}  // namespace dovrin
