// dovrin on any arguments, in a scratch folder of directories, files and a symbolic link that is
// made afresh for each input. Names come from the input; they stay inside the folder (no
// absolute path, no ".."), but may name any entry, nothing, a path through a file or a
// directory into itself, or be --help, --version or "--", which ends the options when it
// comes first. The output goes to a stream that takes it
// or, as a full disk, to one that fails. Whatever they are:
// - no entry is ever lost or replaced: the folder holds the same entries (by inode) afterwards;
// - status 0 means the output was written whole and, unless --help or --version was asked
//   alone, that the entry named first now has the second name and the output says so;
// - status 1 means nothing changed (the output says why) or the output could not be written
//   (the reasons say so); every line of the report ends with CR LF after the banner.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "../property.h"
#include "dovrin.h"

namespace {

namespace fs = std::filesystem;
using zentrel::fuzz::Require;

// Every entry under `root` (symbolic links not followed), by inode.
std::set<ino_t> Entries(const fs::path& root) {
  std::set<ino_t> inodes;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    struct stat st {};
    Require(lstat(entry.path().c_str(), &st) == 0);
    inodes.insert(st.st_ino);
  }
  return inodes;
}

ino_t InodeOf(const std::string& name) {
  struct stat st {};
  return lstat(name.c_str(), &st) == 0 ? st.st_ino : 0;
}

// A name from the input: mostly one of the folder's entries or a new name, sometimes any bytes.
std::string Name(const uint8_t*& data, const uint8_t* end) {
  static const char* const kNames[] = {"a",   "b",     "a/c",    "b/d",       "f", "g", "l",
                                       "new", "a/new", "f/x",    "a/c/e",     "",  " ", "-",
                                       "a/",  "b/d/",  "--help", "--version", "--"};
  if (data == end) return "";
  const uint8_t pick = *data++;
  if (pick < 0xE0) return kNames[pick % std::size(kNames)];
  std::string name;
  while (data != end && *data != 0 && name.size() < 40) name += static_cast<char>(*data++);
  if (data != end) ++data;
  if (name.starts_with('/') || name.find("..") != std::string::npos) return "new";
  return name;
}

// Standard output on a full disk: every write fails.
class FullDisk : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
};

void MakeFolder(const fs::path& root) {
  fs::remove_all(root);
  fs::create_directories(root / "a" / "c" / "e");
  fs::create_directories(root / "b" / "d");
  std::ofstream(root / "f") << "file";
  std::ofstream(root / "b" / "d" / "g") << "kept";
  fs::create_symlink("a", root / "l");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path root = [] {
    // In memory: the folder is made afresh for every input.
    char name[] = "/dev/shm/dovrin-fuzz-XXXXXX";
    Require(mkdtemp(name) != nullptr);
    return fs::path(name) / "work";
  }();
  // The names are relative to the folder; the fuzzer's own paths to where it was started.
  static const fs::path started = fs::current_path();
  MakeFolder(root);
  Require(chdir(root.c_str()) == 0);

  const uint8_t* end = data + size;
  const uint8_t shape = size == 0 ? 2 : *data++;
  const int count = shape % 4;
  const bool full_disk = (shape & 0x80) != 0;
  std::vector<std::string> params;
  for (int i = 0; i < count; ++i) params.push_back(Name(data, end));
  const bool options_end = !params.empty() && params[0] == "--";
  const std::vector<std::string> names(params.begin() + (options_end ? 1 : 0), params.end());

  const std::set<ino_t> before = Entries(root);
  const ino_t moved = names.size() == 2 ? InodeOf(names[0]) : 0;
  dovrin::SystemRenamer renamer;
  std::ostringstream taken, reasons;
  FullDisk full;
  std::ostream failing(&full);
  std::ostream& out = full_disk ? failing : taken;
  const int status = dovrin::RunDovrin(params, renamer, out, reasons);

  Require(Entries(root) == before);
  const std::string text = taken.str();
  const bool question =
      !options_end && names.size() == 1 && (names[0] == "--help" || names[0] == "--version");
  const bool renamed = names.size() == 2 && moved != 0 && InodeOf(names[0]) != moved;
  if (renamed) Require(InodeOf(names[1]) == moved);
  if (full_disk) {
    Require(status == dovrin::kExitFailed);
    Require(reasons.str().find("dovrin: cannot write the output") != std::string::npos);
  } else if (question) {
    Require(status == dovrin::kExitRenamed && !text.empty());
  } else {
    Require(text.starts_with(std::string(dovrin::kBanner) + "\r\n") && text.ends_with("\r\n"));
    Require((status == dovrin::kExitRenamed) == renamed);
    Require(text.find(renamed             ? dovrin::kSuccessStart
                      : names.size() == 2 ? dovrin::kFailure
                                          : dovrin::kUsage) != std::string::npos);
  }
  Require(chdir(started.c_str()) == 0);
  return 0;
}
