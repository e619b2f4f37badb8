// Parameter file keywords, numbers, translation entries and the printer set-up string.
#include <limits>
#include <tuple>

#include "parse.h"
#include "test_support.h"

namespace pagorn::testing {
namespace {

TEST(ReadNumberTest, LenientForms) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  const std::pair<const char*, int32_t> cases[] = {
      {"12", 12},
      {" \t\n+12x", 12},
      {"-7;", -7},
      {"", 0},
      {"abc", 0},
      {"- 5", 0},
      {"+-5", 0},
      {"0042", 42},
      {"99999999999", kMax},
      {"-99999999999", kMin},
      {"-2147483648", kMin},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ReadNumber(text), value) << '"' << text << '"';
}

TEST(StripLineTest, FindsTheValue) {
  const std::pair<const char*, int> cases[] = {
      {"mt=3", 3}, {"mt =   3", 7}, {"mt 3", 4}, {"=", 1}, {"", 0}, {"a=\t3", 2}, {"x==3", 2},
  };
  for (const auto& [text, index] : cases) EXPECT_EQ(Pagorn::StripLine(text), index) << text;
}

// FormFeed, PageLength, MarginTop, MarginBottom, MarginLeft, MarginRight, LastLine.
using Settings = std::tuple<int, int, int, int, int, int, int>;

Settings SettingsOf(const PagornState& s) {
  return {s.FormFeed,   s.PageLength,  s.MarginTop, s.MarginBottom,
          s.MarginLeft, s.MarginRight, s.LastLine};
}

TEST(ParmFileTest, KeywordsAndValues) {
  struct Case {
    const char* parms;
    Settings expected;
  };
  const Case cases[] = {
      {"", {12, 66, 0, 0, 0, 74, 60}},
      {"mb=6\npagelen=72\n", {12, 72, 0, 6, 0, 74, 66}},
      {"pagelen=72\nmb=6\n", {12, 72, 0, 6, 0, 74, 66}},
      {"mt=3\n", {12, 66, 3, 0, 0, 74, 60}},
      {"MB=6\n", {12, 66, 0, 6, 0, 74, 60}},
      {"mbottom=6\n", {12, 66, 0, 6, 0, 74, 60}},
      {" mb=6\n", {12, 66, 0, 0, 0, 74, 60}},  // keywords start in the first column
      {"PageLen=72\nMTop = 3\nmr: = 75\n", {12, 72, 3, 0, 0, 74, 72}},
      {"mr=75\npo=1\n", {12, 66, 0, 0, 0, 74, 60}},
      {"po=0\nmr=0\n", {12, 66, 0, 0, 255, 255, 60}},
      {"po=6\nmr=-5\n", {12, 66, 0, 0, 5, 250, 60}},
      {"pagelen=300\n", {12, 44, 0, 0, 0, 74, 44}},
      {"mb=70\n", {12, 66, 0, 70, 0, 74, -4}},
      {"mt 3\n", {12, 66, 0, 0, 0, 74, 60}},  // no "=": the value is empty, so 0
      {"mt=\t 7 lines\n", {12, 66, 7, 0, 0, 74, 60}},
      {"formfeed=0\nFORMFEEDCHAR = 255\n", {255, 66, 0, 0, 0, 74, 60}},
      {"; comment\nmargin=5\npage=30\nformfee=1\n", {12, 66, 0, 0, 0, 74, 60}},
      {"mt=1\r\nmb=2\x1amt=9\n", {12, 66, 1, 2, 0, 74, 64}},  // text mode: CR dropped, Ctrl-Z ends
      {"mt=1", {12, 66, 1, 0, 0, 74, 60}},                    // last line without newline
  };
  for (const Case& c : cases) {
    Harness h;
    h.Parms(c.parms);
    EXPECT_EQ(SettingsOf(h.s()), c.expected) << '"' << c.parms << '"';
    EXPECT_EQ(h.Output(), "");
  }
}

TEST(ParmFileTest, LongLinesAreReadInPiecesOf253) {
  Harness h;
  // The piece after the first 253 characters starts with "mt=4" and counts as a line.
  h.Parms(std::string(253, 'x') + "mt=4\n");
  EXPECT_EQ(h.s().MarginTop, 4);
  Harness h2;
  h2.Parms(std::string(252, 'x') + "mt=4\n");
  EXPECT_EQ(h2.s().MarginTop, 0);
}

TEST(TranslateCharTest, EntriesFromTheValueField) {
  struct Case {
    const char* line;
    int from;  // -1: the table stays as it was
    int to;
  };
  const Case cases[] = {
      {"xl=155,35", 155, 35},    {"xl = 128, 32", 128, 32},
      {"XLATE=65,97\n", 65, 97}, {"xl=65,322", 65, 66},  // the low 8 bits of "to"
      {"xl=65,   66", 65, 66},                           // the field is exactly 8 characters...
      {"xl=65,    66", 65, 6},                           // ...and the rest is not read
      {"xl=0,1", 0, 1},          {"xl=300,35", -1, 0},   // outside the table
      {"xl=-1,35", -1, 0},       {"xl=65 66", -1, 0},    // no comma in the field
      {"xl=65", -1, 0},          {"xl 65,66", -1, 0},    // no "=": the field is empty
      {"xl=123456,7", -1, 0},                            // the comma falls outside the field
  };
  for (const Case& c : cases) {
    Harness h;
    h.pagorn.TranslateChar(c.line);
    std::array<uint8_t, 256> expected;
    for (int i = 0; i < 256; ++i) expected[i] = static_cast<uint8_t>(i);
    if (c.from >= 0) expected[c.from] = static_cast<uint8_t>(c.to);
    EXPECT_EQ(h.s().CharTbl, expected) << c.line;
  }
}

TEST(InitPrinterTest, WritesTheCodes) {
  struct Case {
    const char* parms;
    std::string bytes;
  };
  const Case cases[] = {
      {"initstring=\\27\\69\n", "\x1b\x45"},
      {"initstring=\\27\\69;bold on\n", "\x1b\x45"},
      {"initstring=\\27 esc\\69\n", "\x1b\x45"},
      {"InitString = \\27\\300\n", "\x1b,"},  // low 8 bits: 300 is 44
      {"initstring=\\27\\10\\0\n", std::string("\x1b\r\n\0", 4)},
      {"initstring=\\27\\69", "\x1b\x45"},  // last line without newline
      {"initstring=\\1\ninitstring=\\2;x\\3\n", "\x01\x02"},
      {"initstring\n", ""},
      {"initstring=\n", ""},
      {"initstring=   ", ""},
  };
  for (const Case& c : cases) {
    Harness h;
    h.Parms(c.parms);
    EXPECT_EQ(h.Output(), c.bytes) << c.parms;
  }
}

}  // namespace
}  // namespace pagorn::testing
