// The program as a whole: options, files opened for reading only, messages with their reasons,
// exit statuses, failed writes.
#include <fcntl.h>
#include <sys/stat.h>

#include <thread>

#include "options.h"
#include "test_support.h"

namespace pagorn::testing {
namespace {

// compare() clips the range to the end of `text`, so a text shorter than the prefix is just
// unequal and nothing is thrown.
bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

TEST(ProgramTest, UsageErrorsGoToStandardError) {
  ScratchDir dir;
  const std::string doc = dir.Write("doc.txt", "a\n");
  // No document, two documents, an unknown option beside a valid document, and a "--" with no
  // document after it.
  const std::vector<std::string> cases[] = {{}, {doc, doc}, {"--frobnicate", doc}, {"--"}};
  for (const auto& args : cases) {
    const RunResult r = RunArgs(dir, args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");  // nothing reaches the printer
    // Searched for anywhere in the text, since a line naming the mistake may come before the
    // usage.
    EXPECT_NE(r.err.find("Usage: pagorn"), std::string::npos) << r.err;
  }
}

TEST(ProgramTest, HelpAndVersion) {
  ScratchDir dir;
  // These settings make the program send the bytes 27 and 69 before a document. The answers to
  // --help and --version must begin with their own text, so the prefix checks below also show that
  // no initialisation bytes were sent.
  dir.Write("pagorn.pfd", "initstring=\\27\\69\n");
  const RunResult help = RunArgs(dir, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(StartsWith(help.out, "Usage: pagorn")) << help.out;
  EXPECT_EQ(help.err, "");
  const RunResult version = RunArgs(dir, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(StartsWith(version.out, "pagorn (Zentrel) ")) << version.out;
  // After "--" a name that looks like an option is a document.
  dir.Write("--help", "text\n");
  const RunResult named = RunArgs(dir, {"--", dir.path() + "/--help"});
  EXPECT_EQ(named.status, 0);
  // Codes 27 and 69 are 0x1b and 0x45. The escape \x45 ends here because "t" is no hex digit;
  // before a text starting with a to f the literal would have to be split.
  EXPECT_EQ(named.out, "\x1b\x45text\r\n");
}

TEST(ProgramTest, UnavailableDocumentsSayWhy) {
  ScratchDir dir;
  dir.Write("pagorn.pfd", "initstring=\\27\\69\n");
  struct Case {
    std::string path;
    std::string reason;
  };
  // The reasons are the system's own words for ENOENT and EISDIR. The second path exists but is a
  // directory, so a check for existence alone would not be enough.
  const Case cases[] = {{dir.path() + "/missing.txt", "No such file or directory"},
                        {dir.path(), "Is a directory"}};
  for (const Case& c : cases) {
    const RunResult r = RunArgs(dir, {c.path});
    EXPECT_EQ(r.status, 1) << c.path;
    // The initialisation bytes were already sent when the document turned out missing; the
    // message goes with them to the printer, the reason to the user.
    EXPECT_EQ(r.out, "\x1b\x45\r\nCannot open file " + c.path + "\r\n");
    EXPECT_EQ(r.err, "pagorn: cannot open " + c.path + ": " + c.reason + "\n");
  }
}

TEST(ProgramTest, ReadOnlyFilesAreReadAndLeftAlone) {
  ScratchDir dir;
  const std::string parms = dir.Write("pagorn.pfd", "po=3\n");
  const std::string doc = dir.Write("doc.txt", "a\r\n");
  // Without write permission, opening either file for reading and writing would fail for an
  // ordinary user. Root is not held back by the mode, so run as root this test shows less.
  ASSERT_EQ(::chmod(parms.c_str(), 0444), 0);
  ASSERT_EQ(::chmod(doc.c_str(), 0444), 0);
  const RunResult r = RunArgs(dir, {doc});
  EXPECT_EQ(r.status, 0);
  // An offset of 3 means that the text begins in column 3, behind 2 blanks.
  EXPECT_EQ(r.out, "  a\r\n");
  EXPECT_EQ(r.err, "");
  std::ifstream in(doc, std::ios::binary);
  // Read in binary, so that the CR the program drops while printing is seen to be still in the
  // file.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a\r\n");
}

TEST(ProgramTest, StandardInputAndFifos) {
  ScratchDir dir;
  dir.Write("pagorn.pfd", "po=2\n");
  // "-" stands for standard input, whose bytes are the last argument. One line ends in CR LF and
  // one in a bare newline; both must print alike.
  const RunResult piped = RunArgs(dir, {"-"}, "x\r\ny\n");
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.out, " x\r\n y\r\n");
  // A FIFO ends when its writer closes it: the document is never opened for writing.
  const std::string fifo = dir.path() + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO waits until the other end is opened too, so the writer needs a thread of its
  // own and must be started before the program runs. The temporary stream closes at the end of the
  // statement, which gives the reader its end of file.
  std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << Numbered(1, 3); });
  const RunResult r = RunArgs(dir, {fifo});
  // A thread still joinable when it is destroyed would end the whole test program.
  writer.join();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, Dos(Numbered(1, 3, " ")));
}

TEST(ProgramTest, LongPathIsUsedWhole) {
  ScratchDir dir;
  // The directory and file names, 120 and 100 characters, each stay within the usual limit of 255
  // for one name, while the path they form has more than 220.
  const std::string sub = dir.path() + "/" + std::string(120, 'd');
  ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
  const std::string doc = dir.Write(std::string(120, 'd') + "/" + std::string(100, 'f'), "a\n");
  EXPECT_EQ(RunArgs(dir, {doc}).out, "a\r\n");
}

TEST(ProgramTest, FailedWrites) {
  ScratchDir dir;
  // The CR LF pairs of 200000 lines alone make 400000 bytes, so a limit of 300000 is reached while
  // the document is still being printed.
  const std::string doc = dir.Write("doc.txt", Numbered(1, 200000));
  const std::string missing = dir.path() + "/missing.txt";
  struct Case {
    std::string path;
    std::size_t fail_after;
    int error;
    std::string err;
  };
  const std::string full = "pagorn: cannot write the output: No space left on device\n";
  // Failing in the middle of a long document, at the final flush, and on the error message; a
  // reader that went away ends the run without a word.
  const Case cases[] = {{doc, 300000, ENOSPC, full},
                        {doc, 0, ENOSPC, full},
                        {missing, 0, ENOSPC,
                         "pagorn: cannot open " + missing + ": No such file or directory\n" + full},
                        {doc, 300000, EPIPE, ""}};
  for (const Case& c : cases) {
    std::vector<const char*> argv = {"pagorn", c.path.c_str()};
    MemorySource in("");
    StringSink out, err;
    out.fail_after = c.fail_after;
    out.error_code = c.error;
    // Called directly because the sinks need their limit and error set first. The parameter file
    // named here does not exist, so the start values hold and no warning mixes with the expected
    // messages.
    EXPECT_EQ(RunPagorn(2, argv.data(), in, out, err, {CharMode::kBytes, dir.path() + "/none"}), 1);
    EXPECT_LE(out.bytes.size(), c.fail_after);
    // EPIPE leaves standard error empty, yet the status checked above is still 1.
    EXPECT_EQ(err.bytes, c.err);
  }
}

TEST(ProgramTest, TextModeAcrossReadBuffers) {
  // CR bytes and a Ctrl-Z far into a file, beyond the reader's first block.
  std::string doc;
  // About 469000 bytes in all, so the reader has to refill its buffer and the Ctrl-Z comes long
  // after the first block.
  for (int i = 0; i < 40000; ++i) doc += "line " + std::to_string(i) + "\r\n";
  const RunResult r = RunProgram("pagelen=100\nmb=0\n", doc + "\x1a" + "after\n");
  std::string expected;
  for (int i = 0; i < 40000; ++i) {
    expected += "line " + std::to_string(i) + "\r\n";
    // With 100 lines and no bottom margin the body takes 99 lines, so the form feed follows i =
    // 98, 197 and so on. The last 4 of the 40000 lines stand on an unfinished page without one.
    if (i % 99 == 98) expected += "\f";
  }
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, expected);
}

// Warnings about the parameter file go to standard error; the printed bytes stay as they were.
TEST(ProgramTest, ParameterFileWarnings) {
  struct Case {
    const char* parms;
    std::vector<std::string> warnings;  // each a whole line of standard error
  };
  const Case cases[] = {
      {"pagelen=72\nmb=6\n; a comment\n\nmt 3\n", {}},
      {"page length=72\n", {"pagorn: pagorn.pfd:1: unknown setting \"page length\"; line ignored"}},
      {"mt=2\n mb=6\n", {"pagorn: pagorn.pfd:2: unknown setting \" mb\"; line ignored"}},
      {"pagelen=300\n", {"pagorn: pagorn.pfd:1: pagelen=300 is not 0 to 255; taken as 44"}},
      {"po=0\n",
       {"pagorn: pagorn.pfd:1: po=0 is not 1 to 256; taken as 256",
        "pagorn: pagorn.pfd: po=256 and mr=75 need lines longer than 255 characters; they are "
        "cut at 255"}},
      // The bounds of the settings whose value is one more than what they hold.
      {"po=256\nmr=256\n",
       {"pagorn: pagorn.pfd: po=256 and mr=256 need lines longer than 255 characters; they are "
        "cut at 255"}},
      {"po=257\nmr=257\n",
       {"pagorn: pagorn.pfd:1: po=257 is not 1 to 256; taken as 1",
        "pagorn: pagorn.pfd:2: mr=257 is not 1 to 256; taken as 1"}},
      // Bytes of the file that a terminal would obey are written out; UTF-8 text stays.
      {"page\x1b[2Jlength=72\nxl=\a1 2\nco\xC2\x9B"
       "31m=1\nd\xC3\xA9=1\n",
       {"pagorn: pagorn.pfd:1: unknown setting \"page\\x1B[2Jlength\"; line ignored",
        "pagorn: pagorn.pfd:2: xl: \"\\x071 2\" has no comma in its first 8 characters; ignored",
        "pagorn: pagorn.pfd:3: unknown setting \"co\\xC2\\x9B31m\"; line ignored",
        "pagorn: pagorn.pfd:4: unknown setting \"d\xC3\xA9\"; line ignored"}},
      {"pagelen=0\n",
       {"pagorn: pagorn.pfd: no page has room for a body line: 0 header lines, footers from "
        "page line 0"}},
      {"mt=200\n",
       {"pagorn: pagorn.pfd: no page has room for a body line: 200 header lines, footers from "
        "page line 60"}},
      {"xl=65 66\nxl=300,1\nxl=65,322\n",
       {"pagorn: pagorn.pfd:1: xl: \"65 66\" has no comma in its first 8 characters; ignored",
        "pagorn: pagorn.pfd:2: xl: character 300 is not 0 to 255; ignored",
        "pagorn: pagorn.pfd:3: xl: code 322 is not 0 to 255; taken as 66"}},
      {"initstring=\\27\\300\n",
       {"pagorn: pagorn.pfd:1: initstring: a code is not 0 to 255; its low 8 bits are sent"}},
  };
  for (const Case& c : cases) {
    const RunResult r = RunProgram(c.parms, "A\n");
    std::string expected;
    for (const std::string& w : c.warnings) expected += w + "\n";
    EXPECT_EQ(r.err, expected) << c.parms;
    Harness quiet;
    quiet.Parms(c.parms);
    quiet.Document("A\n");
    EXPECT_EQ(r.out, quiet.Output()) << c.parms;
  }
}

TEST(ProgramTest, UnreadableParameterFileIsNamed) {
  ScratchDir dir;
  // A directory in the place of the parameter file exists but cannot be read as one. This is only
  // a warning: the document is printed with the start values and the status stays 0.
  ASSERT_EQ(::mkdir((dir.path() + "/pagorn.pfd").c_str(), 0755), 0);
  const RunResult r = RunArgs(dir, {dir.Write("doc.txt", "a\n")});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "a\r\n");
  EXPECT_EQ(r.err, "pagorn: pagorn.pfd: cannot read it: Is a directory\n");
}

}  // namespace
}  // namespace pagorn::testing

namespace pagorn::testing {
namespace {

// Failures end with status 1 and their reason; warnings keep status 0.
TEST(ProgramTest, FailuresAndWarnings) {
  struct Case {
    const char* name;
    std::string parms;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"no room for a body line", "pagelen=10\nmt=8\nmb=5\n", 1,
       "pagorn: pagorn.pfd: no page has room for a body line: 8 header lines, footers from page "
       "line 5\n"},
      {"a cut initialisation string", "initstring=" + Repeated("\\27", 100) + "\nmt=1\n", 0,
       "pagorn: pagorn.pfd:1: initstring: longer than 253 characters; the codes after them are "
       "not sent\n"},
      {"an initialisation string that just fits", "initstring=" + Repeated("\\7", 121) + "\n", 0,
       ""},
  };
  for (const Case& c : cases) {
    const RunResult r = RunProgram(c.parms, "a\nb\n");
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    Harness quiet;  // the printed bytes are those of the settings as they are
    quiet.Parms(c.parms);
    quiet.Document("a\nb\n");
    EXPECT_EQ(r.out, quiet.Output()) << c.name;
  }
}

TEST(ProgramTest, FailedAnswersToQuestions) {
  for (const char* question : {"--help", "--version"}) {
    std::vector<const char*> argv = {"pagorn", question};
    MemorySource in("");
    StringSink out, err;
    // Even the first byte is refused. The error code is left at the sink's default, which the
    // expected message shows to be ENOSPC.
    out.fail_after = 0;
    EXPECT_EQ(RunPagorn(2, argv.data(), in, out, err), 1) << question;
    EXPECT_EQ(err.bytes, "pagorn: cannot write the output: No space left on device\n");
  }
}

TEST(ProgramTest, ModesExcludeEachOther) {
  ScratchDir dir;
  const std::string doc = dir.Write("doc.txt", "a\n");
  // The second order puts the document between the two options, so the conflict must be found
  // wherever they stand. The first element spells out its type because a bare braced list gives
  // the loop nothing to deduce it from.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--utf8", "--bytes", doc}, {"--bytes", doc, "--utf8"}}) {
    const RunResult r = RunArgs(dir, args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "pagorn: --utf8 and --bytes exclude each other\n" + std::string(kUsage));
  }
}

// Anything but a regular file is not read as the parameter file, and not waited for.
TEST(ProgramTest, ParameterFileThatIsNoRegularFile) {
  ScratchDir dir;
  const std::string doc = dir.Write("doc.txt", "a\n");
  const std::string parms = dir.path() + "/pagorn.pfd";
  for (const bool fifo : {true, false}) {
    // On the first pass there is nothing to remove, which is no error. On the second the FIFO has
    // to go, or symlink() would fail because the name is taken.
    std::filesystem::remove(parms);
    // Reading either one would hang the test: a FIFO without a writer blocks when opened for
    // reading, and /dev/zero has no end.
    ASSERT_EQ(fifo ? ::mkfifo(parms.c_str(), 0600) : ::symlink("/dev/zero", parms.c_str()), 0);
    const RunResult r = RunArgs(dir, {doc});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "a\r\n");
    EXPECT_EQ(r.err, "pagorn: pagorn.pfd: cannot read it: it is not a regular file\n");
  }
}

}  // namespace
}  // namespace pagorn::testing
