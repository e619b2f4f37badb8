// The program as a whole: arguments, unavailable files, exit statuses, failed writes.
#include <sys/stat.h>

#include "test_support.h"

namespace pagorn::testing {
namespace {

TEST(ProgramTest, WrongArgumentCountPrintsNothing) {
  StringSink out, err;
  const char* argv[] = {"pagorn", "a", "b"};
  EXPECT_EQ(RunPagorn(1, argv, out, err, "/nonexistent/pagorn.pfd"), 1);
  EXPECT_EQ(RunPagorn(3, argv, out, err, "/nonexistent/pagorn.pfd"), 1);
  EXPECT_EQ(out.bytes, "");
  EXPECT_EQ(err.bytes, "");
}

TEST(ProgramTest, UnavailableDocuments) {
  ScratchDir dir;
  dir.Write("pagorn.pfd", "initstring=\\27\\69\n");
  const std::string read_only = dir.Write("read-only.txt", "text\n");
  ASSERT_EQ(::chmod(read_only.c_str(), 0444), 0);
  const std::string cases[] = {dir.path() + "/missing.txt", read_only, dir.path()};
  for (const std::string& path : cases) {
    StringSink out, err;
    const char* argv[] = {"pagorn", path.c_str()};
    EXPECT_EQ(RunPagorn(2, argv, out, err, dir.path() + "/pagorn.pfd"), 1) << path;
    // The initialisation bytes were already sent when the document turned out missing.
    EXPECT_EQ(out.bytes, "\x1b\x45\r\nCannot open file " + path + "\r\n");
    EXPECT_EQ(err.bytes, "");
  }
}

TEST(ProgramTest, ReadOnlyParameterFileIsIgnored) {
  ScratchDir dir;
  const std::string parms = dir.Write("pagorn.pfd", "po=3\n");
  ASSERT_EQ(::chmod(parms.c_str(), 0444), 0);
  const std::string doc = dir.Write("doc.txt", "a\n");
  StringSink out, err;
  const char* argv[] = {"pagorn", doc.c_str()};
  EXPECT_EQ(RunPagorn(2, argv, out, err, parms), 0);
  EXPECT_EQ(out.bytes, "a\r\n");
}

TEST(ProgramTest, LongPathIsUsedWhole) {
  ScratchDir dir;
  const std::string sub = dir.path() + "/" + std::string(120, 'd');
  ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
  const std::string doc = dir.Write(std::string(120, 'd') + "/" + std::string(100, 'f'), "a\n");
  StringSink out, err;
  const char* argv[] = {"pagorn", doc.c_str()};
  EXPECT_EQ(RunPagorn(2, argv, out, err, dir.path() + "/pagorn.pfd"), 0);
  EXPECT_EQ(out.bytes, "a\r\n");
}

TEST(ProgramTest, FailedWriteEndsWithStatusOne) {
  ScratchDir dir;
  const std::string doc = dir.Write("doc.txt", Numbered(1, 200000));
  const std::string missing = dir.path() + "/missing.txt";
  struct Case {
    std::string path;
    std::size_t fail_after;
  };
  // Failing in the middle of a long document, at the final flush, and on the error message.
  const Case cases[] = {{doc, 300000}, {doc, 0}, {missing, 0}};
  for (const Case& c : cases) {
    StringSink out, err;
    out.fail_after = c.fail_after;
    const char* argv[] = {"pagorn", c.path.c_str()};
    EXPECT_EQ(RunPagorn(2, argv, out, err, dir.path() + "/pagorn.pfd"), 1);
    EXPECT_LE(out.bytes.size(), c.fail_after);
    EXPECT_EQ(err.bytes, "pagorn: cannot write the output: No space left on device\n");
  }
}

TEST(ProgramTest, TextModeAcrossReadBuffers) {
  // CR bytes and a Ctrl-Z far into a file, beyond the reader's first block.
  std::string doc;
  for (int i = 0; i < 40000; ++i) doc += "line " + std::to_string(i) + "\r\n";
  const RunResult r = RunProgram("pagelen=100\nmb=0\n", doc + "\x1a" + "after\n");
  std::string expected;
  for (int i = 0; i < 40000; ++i) {
    expected += "line " + std::to_string(i) + "\r\n";
    if (i % 99 == 98) expected += "\f";
  }
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, expected);
}

}  // namespace
}  // namespace pagorn::testing
