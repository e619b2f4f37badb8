/*
 * Checks RunDovrin by its exact standard output, its standard error, its exit status and the file
 * tree it leaves behind. Trees are written as sets of strings: Build turns such a set into real
 * entries, Snapshot reads the working directory back in the same notation, and Clear empties it
 * for the next case. Most of the file system work goes through the real renameat2. Where a refusal
 * must be forced, a function is injected into SystemRenamer, and a failing stream buffer plays the
 * output that cannot be written.
 */
#include "dovrin.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "renamer.h"

namespace dovrin {
namespace {

namespace fs = std::filesystem;

// A tree of entries, one string each: "d NAME" directory, "f NAME=TEXT" file with its text,
// "l NAME->TARGET" symbolic link. Paths are relative to the test's directory.
using Tree = std::set<std::string>;

// Relies on the sorted order of the set: "d" comes before "f" and "f" before "l", and "d DOCS"
// comes before "d DOCS/sub", so a directory exists by the time its files are written.
void Build(const Tree& tree) {
  for (const std::string& entry : tree) {
    const std::string body = entry.substr(2);
    switch (entry[0]) {
      case 'd':
        fs::create_directories(body);
        break;
      case 'f': {
        const auto eq = body.find('=');
        // Splits at the first "=", so the text may hold more of them but the name may not. The
        // temporary stream closes at the end of the statement, which puts the text on disk before
        // the rename runs.
        std::ofstream(body.substr(0, eq), std::ios::binary) << body.substr(eq + 1);
        break;
      }
      case 'l': {
        const auto arrow = body.find("->");
        // The target comes first in this call: "link->DOCS" makes link point to DOCS. The target
        // is stored as text and need not exist, which the dangling case uses.
        fs::create_symlink(body.substr(arrow + 2), body.substr(0, arrow));
        break;
      }
    }
  }
}

// Acts on whatever the working directory is, so it may run only after SetUp has moved into the
// test's own directory. A symbolic link is removed itself, not its target.
void Clear() {
  for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
}

// The set sorts the entries, so the result compares equal to an expected tree in whatever order
// the directory yields them. The iterator does not descend through links to directories, so the
// contents of DOCS are not listed again under a link to it.
Tree Snapshot() {
  Tree tree;
  for (auto it = fs::recursive_directory_iterator("."); it != fs::recursive_directory_iterator();
       ++it) {
    // Turns "./DOCS/a.txt" into "DOCS/a.txt", the form the expected trees use.
    const std::string name = it->path().lexically_relative(".").string();
    // Must be asked before is_directory, which follows links: a link to DOCS would otherwise be
    // recorded as a directory, and a dangling one would be read as a file.
    if (it->is_symlink()) {
      tree.insert("l " + name + "->" + fs::read_symlink(it->path()).string());
    } else if (it->is_directory()) {
      tree.insert("d " + name);
    } else {
      std::ifstream in(it->path(), std::ios::binary);
      tree.insert("f " + name + "=" + std::string(std::istreambuf_iterator<char>(in), {}));
    }
  }
  return tree;
}

// The expected texts are spelled out instead of being taken from the constants in dovrin.h, so a
// changed constant fails the tests.
std::string Banner() { return "DOVRIN - rename a subdirectory\r\n"; }

std::string Success(const std::string& old_name, const std::string& new_name) {
  return Banner() + "subdirectory \"" + old_name + "\" renamed to \"" + new_name + "\"  \r\n";
}

const std::string kFailureOut = Banner() + "dovrin operation unsuccessful\r\n";
const std::string kUsageOut = Banner() + "syntax:  dovrin oldname newname\r\n";

// Each test runs in a fresh directory of its own, made the working directory.
class DovrinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so it needs a writable string, and that
    // string holds the directory's real name afterwards.
    std::string pattern = (fs::temp_directory_path() / "dovrin-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    saved_cwd_ = fs::current_path();
    fs::current_path(dir_);
  }
  // Leaves the directory before deleting it, so the process is not left in a working directory
  // that no longer exists.
  void TearDown() override {
    fs::current_path(saved_cwd_);
    fs::remove_all(dir_);
  }

  fs::path dir_;
  fs::path saved_cwd_;
};

// One run: the tree to build, the parameters, and what must hold afterwards. An empty reason
// demands that standard error stay empty.
struct Case {
  const char* label;
  Tree before;
  std::vector<std::string> params;
  std::string out;
  int status;
  Tree after;
  std::string reason = "";  // the end of the line on standard error, if there is one
};

const std::string kLong(120, 'L');  // longer than the 79 characters the old service took
const std::string k79(79, 'a');

// Names the directories as well as the files, because Snapshot reports both.
const Tree kDocs = {"d DOCS", "f DOCS/a.txt=alpha", "d DOCS/sub", "f DOCS/sub/b.txt=beta"};

// Takes the tree by value, so the shared kDocs stays as it is.
Tree With(Tree tree, std::initializer_list<std::string> more) {
  tree.insert(more);
  return tree;
}

// Uses kDocs, kLong, k79 and the expected outputs while it is initialised, so it must stay below
// them. In the cases with status 1 the tree afterwards equals the tree before.
const std::vector<Case> kCases = {
    {"directory renamed with its contents",
     kDocs,
     {"DOCS", "PAPERS"},
     Success("DOCS", "PAPERS"),
     0,
     {"d PAPERS", "f PAPERS/a.txt=alpha", "d PAPERS/sub", "f PAPERS/sub/b.txt=beta"}},
    {"file renamed, still called a subdirectory",
     {"f notes.txt=text"},
     {"notes.txt", "old.txt"},
     Success("notes.txt", "old.txt"),
     0,
     {"f old.txt=text"}},
    {"new name exists as a file",
     With(kDocs, {"f PAPERS=keep"}),
     {"DOCS", "PAPERS"},
     kFailureOut,
     1,
     With(kDocs, {"f PAPERS=keep"}),
     "File exists"},
    {"file onto an existing file",
     {"f a=one", "f b=two"},
     {"a", "b"},
     kFailureOut,
     1,
     {"f a=one", "f b=two"},
     "File exists"},
    {"new name exists as an empty directory",
     With(kDocs, {"d PAPERS"}),
     {"DOCS", "PAPERS"},
     kFailureOut,
     1,
     With(kDocs, {"d PAPERS"}),
     "File exists"},
    {"new name exists as a full directory",
     With(kDocs, {"d PAPERS", "f PAPERS/c.txt=gamma"}),
     {"DOCS", "PAPERS"},
     kFailureOut,
     1,
     With(kDocs, {"d PAPERS", "f PAPERS/c.txt=gamma"}),
     "File exists"},
    {"new name is the old name", kDocs, {"DOCS", "DOCS"}, kFailureOut, 1, kDocs, "File exists"},
    {"old name missing",
     {"d other"},
     {"DOCS", "PAPERS"},
     kFailureOut,
     1,
     {"d other"},
     "No such file or directory"},
    {"names with blanks",
     {"d my docs", "f my docs/x=1"},
     {"my docs", "old  papers "},
     Success("my docs", "old  papers "),
     0,
     {"d old  papers ", "f old  papers /x=1"}},
    {"names beginning with a dash are names",
     {"d -r"},
     {"-r", "--help"},
     Success("-r", "--help"),
     0,
     {"d --help"}},
    {"\"--\" ends the options",
     {"d -old"},
     {"--", "-old", "new"},
     Success("-old", "new"),
     0,
     {"d new"}},
    {"after \"--\" a question is a name",
     {"d --help"},
     {"--", "--help", "x"},
     Success("--help", "x"),
     0,
     {"d x"}},
    {"\"--\" alone: no names", kDocs, {"--"}, kUsageOut, 1, kDocs, "(dovrin --help)"},
    {"long new name created and shown whole",
     {"d DOCS"},
     {"DOCS", kLong},
     Success("DOCS", kLong),
     0,
     {"d " + kLong}},
    {"long old name shown whole",
     {"d " + kLong},
     {kLong, "short"},
     Success(kLong, "short"),
     0,
     {"d short"}},
    // Cut to 79 characters the first name would designate the other entry.
    {"long old name is not cut to an existing prefix",
     {"d " + k79},
     {k79 + "-more", "PAPERS"},
     kFailureOut,
     1,
     {"d " + k79},
     "No such file or directory"},
    {"symbolic link renamed itself, target untouched",
     With(kDocs, {"l link->DOCS"}),
     {"link", "moved"},
     Success("link", "moved"),
     0,
     With(kDocs, {"l moved->DOCS"})},
    {"dangling symbolic link renamed",
     {"l link->nowhere"},
     {"link", "moved"},
     Success("link", "moved"),
     0,
     {"l moved->nowhere"}},
    {"no parameters", kDocs, {}, kUsageOut, 1, kDocs, "(dovrin --help)"},
    {"one parameter", kDocs, {"DOCS"}, kUsageOut, 1, kDocs, "(dovrin --help)"},
    {"three parameters", kDocs, {"DOCS", "PAPERS", "MORE"}, kUsageOut, 1, kDocs, "(dovrin --help)"},
    {"empty name", kDocs, {"", "PAPERS"}, kFailureOut, 1, kDocs, "No such file or directory"},
};

TEST_F(DovrinTest, RenamesOnTheRealFileSystem) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    Build(c.before);
    SystemRenamer renamer;
    std::ostringstream out, err;
    EXPECT_EQ(RunDovrin(c.params, renamer, out, err), c.status);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(Snapshot(), c.after);
    // One line on standard error for every failure, ending in its reason; none after a rename.
    const std::string e = err.str();
    if (c.reason.empty()) {
      EXPECT_EQ(e, "");
    } else {
      // The line must start with the prefix, hold its only newline at the very end and have the
      // reason just before it. For "File exists", 11 characters, the comparison starts 12 from the
      // end; the size test keeps that subtraction from wrapping below zero.
      EXPECT_TRUE(e.rfind("dovrin: ", 0) == 0 && e.size() > c.reason.size() &&
                  e.compare(e.size() - c.reason.size() - 1, c.reason.size(), c.reason) == 0 &&
                  e.find('\n') == e.size() - 1)
          << e;
    }
    // The cases share one directory, so leftovers would show up in the next case's snapshot.
    Clear();
  }
}

// A stand-in for renameat2 that records its call and answers as a kernel or file system that
// cannot keep an existing new name (EINVAL or ENOSYS).
struct RecordedCall {
  int calls = 0;
  int old_dir_fd = 0;
  int new_dir_fd = 0;
  std::string old_path;
  std::string new_path;
  unsigned int flags = 0;
  // The errno value to fail with, set by the test before the call; the other fields are filled in
  // by the call.
  int answer = 0;
};
// Global because SystemRenamer takes a plain function pointer, which cannot carry state of its
// own.
RecordedCall recorded;

int NoPromiseRenameAt2(int old_dir_fd, const char* old_path, int new_dir_fd, const char* new_path,
                       unsigned int flags) {
  ++recorded.calls;
  recorded.old_dir_fd = old_dir_fd;
  recorded.new_dir_fd = new_dir_fd;
  recorded.old_path = old_path;
  recorded.new_path = new_path;
  recorded.flags = flags;
  // Set last, so that the string copies above cannot disturb the value the caller reads.
  errno = recorded.answer;
  return -1;
}

TEST_F(DovrinTest, RefusesWhereNoReplaceCannotBePromised) {
  // Plain rename(2) would replace the empty directory and the file; nothing may be replaced.
  const Tree tree = {"f a.txt=one", "f b.txt=two", "d " + kLong, "d EMPTY"};
  for (int answer : {EINVAL, ENOSYS}) {
    // Each answer is tried with a file onto a file and with a directory onto an empty directory.
    for (const auto& [old_name, new_name] :
         std::vector<std::pair<std::string, std::string>>{{"a.txt", "b.txt"}, {kLong, "EMPTY"}}) {
      SCOPED_TRACE(old_name + " errno " + std::to_string(answer));
      Build(tree);
      // Clears the call count of the previous round; the answer has to be set after this, or it
      // would be cleared too.
      recorded = RecordedCall{};
      recorded.answer = answer;
      SystemRenamer renamer(&NoPromiseRenameAt2);
      std::ostringstream out, err;
      const std::vector<std::string> params = {old_name, new_name};
      EXPECT_EQ(RunDovrin(params, renamer, out, err), 1);
      EXPECT_NE(err.str().find(std::strerror(answer)), std::string::npos) << err.str();
      EXPECT_EQ(out.str(), kFailureOut);
      EXPECT_EQ(Snapshot(), tree);
      // Exactly one attempt, no fallback, names whole, relative to the working directory.
      EXPECT_EQ(recorded.calls, 1);
      EXPECT_EQ(recorded.flags, static_cast<unsigned int>(RENAME_NOREPLACE));
      EXPECT_EQ(recorded.old_dir_fd, AT_FDCWD);
      EXPECT_EQ(recorded.new_dir_fd, AT_FDCWD);
      EXPECT_EQ(recorded.old_path, old_name);
      EXPECT_EQ(recorded.new_path, new_name);
      Clear();
    }
  }
}

// A stream whose writes fail as a full disk's do.
class FullDiskBuf : public std::streambuf {
 protected:
  // Single characters arrive here and blocks in xsputn, so both are overridden. The error is set
  // during the write itself because Deliver zeroes errno just before it.
  int overflow(int) override {
    errno = ENOSPC;
    return traits_type::eof();
  }
  std::streamsize xsputn(const char*, std::streamsize) override {
    errno = ENOSPC;
    // Fewer characters taken than offered makes the stream enter a failed state, which Deliver
    // tests.
    return 0;
  }
};

TEST_F(DovrinTest, FailedOutputIsReported) {
  struct Run {
    std::vector<std::string> params;
    std::string err;
  };
  const std::string full = "dovrin: cannot write the output: No space left on device\n";
  // In the last run both the output and the rename fail: the lost output is reported first,
  // because RunDovrin writes its own reason after Deliver.
  const Run runs[] = {
      {{"DOCS", "PAPERS"}, full},  // renamed, but the report is lost: status 1
      {{"--help"}, full},
      {{"missing", "x"},
       full + "dovrin: cannot rename \"missing\" to \"x\": No such file or directory\n"},
  };
  for (const Run& r : runs) {
    Build({"d DOCS"});
    FullDiskBuf buf;
    std::ostream out(&buf);
    std::ostringstream err;
    SystemRenamer renamer;
    EXPECT_EQ(RunDovrin(r.params, renamer, out, err), 1);
    EXPECT_EQ(err.str(), r.err);
    Clear();
  }
}

TEST_F(DovrinTest, HelpAndVersionAlone) {
  SystemRenamer renamer;
  for (const std::string question : {"--help", "--version"}) {
    std::ostringstream out, err;
    const std::vector<std::string> params = {question};
    EXPECT_EQ(RunDovrin(params, renamer, out, err), 0);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the version number open.
    EXPECT_EQ(out.str().rfind(question == "--help" ? "Usage: dovrin" : "dovrin (Zentrel) ", 0), 0u)
        << out.str();
    EXPECT_EQ(err.str(), "");
  }
}

// Touches no files, so it needs no fixture. RenameNoReplace must not pass on an errno of 0, since
// RunDovrin would take it for a successful rename; it returns EIO instead.
TEST(SystemRenamerTest, FailureWithoutErrnoStillFails) {
  SystemRenamer renamer([](int, const char*, int, const char*, unsigned int) {
    errno = 0;
    return -1;
  });
  EXPECT_NE(renamer.RenameNoReplace("a", "b"), 0);
}

}  // namespace
}  // namespace dovrin
