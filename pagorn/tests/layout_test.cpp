// One printed line: offset, cut, page number, justification, translation.
#include "test_support.h"

namespace pagorn::testing {
namespace {

std::string Spaces(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

struct LayoutCase {
  int ml, mr, page;
  int line_num;  // 66 lies in the footer area with the start values, 10 in no area
  std::string text;
  char code;
  std::string expected;
};

TEST(JustifyStTest, Codes) {
  const LayoutCase cases[] = {
      // The worked example: "Page ##" on page 3 in the footer area.
      {0, 74, 3, 66, "Page ##", 'L', "Page 3"},
      {0, 74, 3, 66, "Page ##", 'R', Spaces(70) + "Page 3"},
      {0, 74, 3, 66, "Page ##", 'C', Spaces(34) + "Page 3"},
      {0, 74, 3, 66, "Page ##", 'A', Spaces(70) + "Page 3"},
      {0, 74, 4, 66, "Page ##", 'A', "Page 4"},
      {0, 74, 0, 66, "Page ##", 'A', "Page 0"},
      {0, 74, -3, 66, "Page ##", 'A', Spaces(69) + "Page -3"},
      {0, 74, 3, 66, "  Page ##", 'c', "  Page 3"},  // lower case: no justification
      {0, 74, 3, 66, "  Page ##", '7', "  Page 3"},
      // Page numbers only in the areas; "###" is the number and a "#".
      {0, 74, 3, 10, "Page ##", 'L', "Page ##"},
      {0, 74, 3, 66, "###", 0, "3#"},
      {0, 74, -5, 66, "##", 0, "-5"},
      // One character, leading blanks.
      {0, 74, 1, 66, "x", 'C', "x"},
      {5, 74, 1, 66, "x", 'C', Spaces(5) + "x"},
      {0, 74, 1, 66, "x", 'R', Spaces(75) + "x"},
      {0, 74, 1, 66, "   Title", 'C', Spaces(33) + "   Title"},
      {0, 74, 1, 66, "   Title", 'L', "Title"},
      {0, 74, 1, 66, "", 'L', ""},
      {0, 74, 1, 66, "", 'C', ""},
      {0, 74, 1, 66, "", 'R', Spaces(75)},
      // With an offset.
      {5, 74, 3, 66, "Page ##", 'L', Spaces(5) + "Page 3"},
      {5, 74, 3, 66, "Page ##", 'R', Spaces(75) + "Page 3"},
      {5, 74, 3, 66, "Page ##", 'C', Spaces(36) + "Page 3"},
      {5, 74, 3, 66, "  Page ##", 0, Spaces(7) + "Page 3"},
      // A text that fills the area would start before 0 when centred: it starts at 0.
      {0, 74, 1, 66, std::string(75, 'w'), 'C', std::string(75, 'w')},
      {0, 10, 1, 66, "abcdefghijklmn", 'C', "abcdefghijk"},
      // Left: a text longer than the area moves whole, without a stale tail.
      {0, 10, 12345, 66, " ##########", 'L', Repeated("12345", 5)},
      // Right: the line ends behind position ML + MR + 1 however long it was.
      {0, 10, 12345, 66, "##########", 'R', "451234512345"},
      {0, 10, 1, 66, "abcdefghijklmnop", 'R', " abcdefghijk"},
      // Areas that reach past the 256-byte line are cut at 255.
      {0, 255, 1, 66, "abc", 'R', Spaces(254) + "a"},
      {0, 255, 1, 66, "abc", 'C', Spaces(125) + "abc"},
      {255, 74, 1, 66, "abc", 'R', Spaces(255)},
      {255, 74, 1, 66, "abc", 'C', Spaces(255)},
      {255, 74, 1, 66, "abc", 'L', Spaces(255)},
      {250, 255, -32768, 66, "##", 'L', Spaces(250) + "-3276"},
      {200, 255, 1, 66, Spaces(20) + "x", 'L', Spaces(200) + "x"},
  };
  for (const LayoutCase& c : cases) {
    Harness h;
    h.s().MarginLeft = static_cast<uint8_t>(c.ml);
    h.s().MarginRight = static_cast<uint8_t>(c.mr);
    h.s().PageNumber = static_cast<int16_t>(c.page);
    h.s().LineNum = static_cast<int16_t>(c.line_num);
    LineBuf line = MakeLine(c.text);
    h.pagorn.JustifySt(line, c.code);
    EXPECT_EQ(std::string(line.data()), c.expected)
        << "ml " << c.ml << " mr " << c.mr << " code '" << c.code << "' text \"" << c.text << '"';
  }
}

TEST(PrintOneLineTest, OffsetCutAndTranslation) {
  struct Case {
    const char* parms;
    std::string text;
    std::string printed;
  };
  const Case cases[] = {
      {"", std::string(100, 'z'), std::string(75, 'z') + "\r\n"},
      {"po=6\n", "", Spaces(5) + "\r\n"},
      {"po=6\n", "ab", Spaces(5) + "ab\r\n"},
      {"po=6\nmr=10\n", std::string(30, 'z'), Spaces(5) + std::string(15, 'z') + "\r\n"},
      {"po=0\n", "abc", Spaces(255) + "\r\n"},
      {"xl=32,95\npo=4\n", "a b", "___a_b\r\n"},
      {"xl=65,0\n", "xxAyyA", "xx\r\n"},
      {"xl=65,10\n", "xAy", "x\r\ny\r\n"},  // a translated newline still leaves as CR LF
      {"", "a##b", "a##b\r\n"},
  };
  for (const Case& c : cases) {
    Harness h;
    h.Parms(c.parms);
    LineBuf line = MakeLine(c.text);
    h.pagorn.PrintOneLine(line.data());
    EXPECT_EQ(h.Output(), c.printed) << c.parms << " / " << c.text;
  }
}

}  // namespace
}  // namespace pagorn::testing

namespace pagorn::testing {
namespace {

// ASCII documents print the same bytes whether characters are counted as UTF-8 or as bytes.
TEST(CharModeTest, AsciiIsTheSameInBothModes) {
  std::string document = "..foot63C## end\n..head1 R## top\n";
  for (int i = 0; i < 300; ++i) {
    document +=
        std::string(static_cast<std::size_t>(i % 7 == 0 ? 0 : i), static_cast<char>('a' + i % 26));
    if (i % 11 == 0) document += " ## ";
    if (i % 17 == 0) document += "\t\f";
    if (i % 37 == 0) document += std::string("x\0y", 3);
    document += i % 13 == 0 ? "\r\n" : "\n";
  }
  const char* parms[] = {
      "",
      "po=6\nmr=20\nmt=2\nmb=4\n",
      "po=0\n",
      "mr=0\npo=200\n",
      "xl=32,46\nxl=97,0\npo=3\n",
      "xl=98,10\nmt=1\n",
      "xl=32,0\npo=5\n",
      "pagelen=10\nmb=3\nmt=2\n",
  };
  for (const char* p : parms) {
    std::string outputs[2];
    for (int utf8 = 0; utf8 < 2; ++utf8) {
      Harness h(utf8 == 1 ? CharMode::kUtf8 : CharMode::kBytes);
      h.Parms(p);
      h.Document(document);
      outputs[utf8] = h.Output();
    }
    EXPECT_EQ(outputs[1], outputs[0]) << p;
  }
}

}  // namespace
}  // namespace pagorn::testing
