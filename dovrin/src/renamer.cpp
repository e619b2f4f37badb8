#include "renamer.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>

namespace dovrin {

SystemRenamer::SystemRenamer() : call_(&::renameat2) {}

int SystemRenamer::RenameNoReplace(const std::string& old_name, const std::string& new_name) {
  // One attempt only. EINVAL or ENOSYS mean the kernel or file system cannot promise to keep an
  // existing new name; falling back to rename(2) would then silently replace a file or an empty
  // directory, so such an answer is a refusal like any other. A symbolic link as old_name is
  // renamed itself: renameat2 never follows the last component.
  if (call_(AT_FDCWD, old_name.c_str(), AT_FDCWD, new_name.c_str(), RENAME_NOREPLACE) == 0) {
    return 0;
  }
  // A failure without errno must still read as a failure.
  return errno != 0 ? errno : EIO;
}

}  // namespace dovrin
