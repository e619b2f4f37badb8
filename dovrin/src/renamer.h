#pragma once

#include <string>

namespace dovrin {

// The one file system operation the program needs, kept behind an interface so that tests can
// stand in a file system that refuses.
class Renamer {
 public:
  virtual ~Renamer() = default;

  // Gives old_name the name new_name, unless an entry called new_name exists already.
  // Returns 0 after the rename, otherwise the errno value of the refusal.
  virtual int RenameNoReplace(const std::string& old_name, const std::string& new_name) = 0;
};

// Signature of renameat2(2); the system call is injectable so tests can play a kernel or file
// system that cannot promise not to replace.
using RenameAt2Call = int (*)(int old_dir_fd, const char* old_path, int new_dir_fd,
                              const char* new_path, unsigned int flags);

// Calls renameat2 with RENAME_NOREPLACE, relative to the working directory.
class SystemRenamer final : public Renamer {
 public:
  SystemRenamer();
  explicit SystemRenamer(RenameAt2Call call) : call_(call) {}

  int RenameNoReplace(const std::string& old_name, const std::string& new_name) override;

 private:
  RenameAt2Call call_;
};

}  // namespace dovrin
