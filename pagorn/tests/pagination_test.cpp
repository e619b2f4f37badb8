// Pages: body, header and footer blocks, form feeds and dot commands, run through the program.
#include "test_support.h"

namespace pagorn::testing {
namespace {

std::string Blank(int count) { return Repeated("\n", count); }
// The count must not be negative: the cast would turn it into a huge length. Expected indents come
// from the 75 columns of the start settings: a centred "Confidential" has 12 characters, so (75 -
// 12) / 2 gives 31, rounded down. Right-justified text ends one column further on, so "Page 1"
// gets 76 - 6 = 70.
std::string Spaces(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

struct Fixture {
  const char* name;
  // No value means a run without a parameter file, so the start settings apply.
  std::optional<std::string> parms;
  std::string document;
  std::string expected;  // with plain newlines; the program writes CR LF
  // The default lets a fixture leave the status out when the run is expected to succeed.
  int status = 0;
};

const Fixture kFixtures[] = {
    {"no parameter file: 59 lines, form feed, the unfinished second page", std::nullopt,
     Numbered(1, 100), Numbered(1, 59) + "\f" + Numbered(60, 100)},
    {"empty document", std::nullopt, "", ""},
    {"initialisation bytes come first", "initstring=\\27\\69\n", "a\n",
     "\x1b\x45"
     "a\n"},
    {"headers and footers with every code and the page number", "mt=3\nmb=6\n",
     "..head1 LTitle\n..head 2CCentre ##\n..head3 RPage ##\n"
     "..foot62CPage ##\n..foot64APage ##\n"
     "a##b\n" +
         Numbered(2, 56) + "x\ny\n",
     "Title\n" + Spaces(33) + "Centre 1\n" + Spaces(70) + "Page 1\n" +  // header lines 1 to 3
         "a##b\n" + Numbered(2, 56) +                                   // body lines 4 to 59
         "\n\n" + Spaces(34) + "Page 1\n" + "\n" + Spaces(70) + "Page 1\n" + "\f" + "Title\n" +
         Spaces(33) + "Centre 2\n" + Spaces(70) + "Page 2\n" + "x\ny\n"},
    {"\"##\" outside the areas stays", "mt=1\n", "..head1 L## ##\n..foot61L##\n" + Numbered(1, 58),
     "1 1\n" + Numbered(1, 58) + "\n##\n\f"},
    {"a footer on the page's last line: no form feed", std::nullopt,
     "..foot66LEnd\n" + Numbered(1, 60), Numbered(1, 59) + Blank(6) + "End\n" + "60\n"},
    {"a footer lowers LastLine", std::nullopt, "..foot58CConfidential\n" + Numbered(1, 60),
     Numbered(1, 57) + Spaces(31) + "Confidential\n\f" + Numbered(58, 60)},
    {"\"..page\" twice: the second page has no headers", "mt=2\nmb=6\n",
     "..head1 LHead\n..foot61LFoot ##\nbody\n..page\n..page\n",
     "Head\n\nbody\n" + Blank(56) + "\nFoot 1\n\f" + Blank(59) + "\nFoot 2\n\f"},
    {"dot command names and page numbers", "mt=1\n",
     "..head 1LPage ##\n.nf\n..foo\n..pgno 12\nA\n..PAGE\nB\n..pagebreak\n..pgno\nC\n"
     "..pgno-5\n..page\nD\n",
     "Page 12\nA\n" + Blank(57) + "\f" + "Page 13\nB\n" + Blank(57) + "\f" + "Page 0\nC\n" +
         Blank(57) + "\f" + "Page -4\nD\n"},
    {"fixed fields of \"..head\"", "mt=12\n",
     "..head 12CTitle\n..head0LZero\n..head1 CAb\n..head 2Cxy\n..head120LFar\nx\n",
     Spaces(36) + "Ab\n" + Spaces(36) + "xy\n" + Blank(9) + "CTitle\nx\n"},
    {"a footer on line 0 ends a page with every line", std::nullopt, "a\n..foot\nb\nc\n",
     "a\n\f\f"},
    {"a negative footer number lowers LastLine but stores nothing", std::nullopt,
     "..foot-5LX\nb\nc\n", "\f\f"},
    {"a footer the page has passed drops the next line", std::nullopt,
     Numbered(1, 10) + "..foot 5LF\nx\ny\n", Numbered(1, 10) + "\fy\n"},
    {"MarginTop = LastLine - 1: one body line per page", "mt=59\n", "x\ny\n",
     Blank(59) + "x\n\f" + Blank(59) + "y\n\f"},
    // Printed all the same, but a failure: the settings leave no room for the document.
    {"MarginTop >= LastLine: no body line at all", "mt=60\n", "x\ny\n",
     Blank(60) + "\f" + Blank(60) + "\f", 1},
    {"page numbers go on past 32767", "mt=1\n",
     "..head1 L##\n..pgno 32766\na\n..page\nb\n..page\nc\n",
     "32766\na\n" + Blank(57) + "\f32767\nb\n" + Blank(57) + "\f32768\nc\n"},
    {"a header area beyond the tables prints empty lines", "mt=125\npagelen=200\n", "x\n",
     Blank(125) + "x\n"},
    {"stored empty texts are prepared lines", "po=4\n",
     "..foot61L\n..foot62\n\n" + Numbered(2, 59, "L"),
     "   \n" + Numbered(2, 59, "   L") + "\n   \n   \n\f"},
    {"\"..xl\" applies from then on", std::nullopt, "abc\n..xl=98,66\nabc\n..XL = 99,0\nabc\n",
     "abc\naBc\naB\n"},
    {"a form feed character in a text is copied", std::nullopt, "a\fb\n", "a\fb\n"},
    {"CR LF input and Ctrl-Z", std::nullopt,
     "a\r\nb\r\r\n\x1a"
     "c\n",
     "a\nb\n"},
    {"a last line without newline", std::nullopt, "a\nb", "a\nb\n"},
    {"long lines are read in pieces of 254", std::nullopt, std::string(600, 'x') + "\n",
     Repeated(std::string(75, 'x') + "\n", 3)},
    // Only the first piece of a line can be a command: the text of the others is kept.
    {"a piece that goes on a line is text, dot or not", std::nullopt,
     std::string(254, 'y') + "..page\n" + std::string(254, 'y') + ".nf\r\n",
     std::string(75, 'y') + "\n..page\n" + std::string(75, 'y') + "\n.nf\n"},
    {"a line of exactly 254 characters is one line", std::nullopt,
     std::string(254, 'z') + "\n..page\n" + std::string(254, 'z') + "\r\nb\n" +
         std::string(255, 'z') + "\n",
     std::string(75, 'z') + "\n" + Blank(58) + "\f" + std::string(75, 'z') + "\nb\n" +
         std::string(75, 'z') + "\nz\n"},
    {"a NUL byte ends the text of its read", std::nullopt,
     std::string("\0abc\nab\0cd\n.\0x\nz\n", 17), "\nab\nz\n"},
};

TEST(PaginationTest, Fixtures) {
  // The EXPECT checks let the loop go on after a mismatch, and the name tells which fixture
  // failed.
  for (const Fixture& f : kFixtures) {
    const RunResult r = RunProgram(f.parms, f.document);
    EXPECT_EQ(r.status, f.status) << f.name;
    // The expected text is converted rather than the output, so a bare LF from the program counts
    // as a mismatch.
    EXPECT_EQ(r.out, Dos(f.expected)) << f.name;
  }
}

TEST(PaginationTest, CountersAcrossPages) {
  // With "pagelen=0" every line ends two pages and nothing is printed.
  Harness h;
  // Settings come before the document, whose lines are paged by them.
  h.Parms("pagelen=0\n");
  h.Document("a\nb\n");
  // Numbering starts at 1, and two lines that end two pages each add 4.
  EXPECT_EQ(h.s().PageNumber, 5);
  EXPECT_EQ(h.s().LineNum, 1);
  // Not even a form feed comes out for the four pages passed.
  EXPECT_EQ(h.Output(), "");
}

TEST(PaginationTest, FooterNumbersMoveLastFooter) {
  Harness h;
  // The numbers come out of order on purpose: 62 after 64 must not lower LastFooter, and 130 must
  // not raise it.
  h.Document("..foot64Lb\n..foot62La\n..foot130Lc\n");
  EXPECT_EQ(h.s().LastFooter, 64);
  // LastLine moves only for a footer number below it, and 62, 64 and 130 all lie above 60.
  EXPECT_EQ(h.s().LastLine, 60);
  // ASSERT ends the test here on a null pointer, which the next check would dereference.
  ASSERT_NE(h.s().Footers[62], nullptr);
  EXPECT_STREQ(h.s().Footers[62]->data(), "a");
  EXPECT_EQ(h.s().Justify[64][1], 'L');
  // A new text for a line replaces the old one.
  h.Document("..foot62R\n");
  // The harness keeps its settings between documents, so this command meets the "a" stored before.
  // A command without text stores an empty line rather than removing the footer, so the pointer
  // can still be followed.
  EXPECT_STREQ(h.s().Footers[62]->data(), "");
  EXPECT_EQ(h.s().Justify[62][1], 'R');
}

}  // namespace
}  // namespace pagorn::testing
