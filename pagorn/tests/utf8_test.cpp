// UTF-8 mode: characters by display width, never split; other bytes one column each; byte mode
// as it always was.
#include <utf8proc.h>

#include <random>

#include "test_support.h"

namespace pagorn::testing {
namespace {

std::string Spaces(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

const std::string kFamily =  // man, ZWJ, woman, ZWJ, girl: one cluster of 18 bytes
    "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
const std::string kFlag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";   // two regional indicators
const std::string kHeart = "\xE2\x9D\xA4\xEF\xB8\x8F";          // with the emoji selector
const std::string kThumb = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";  // with a skin tone
const std::string kAcute = "e\xCC\x81";                         // e and a combining mark
const std::string kWide = "\xE4\xB8\xAD";
const std::string kHangul = "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8";  // three jamo, one syllable
// Bases with spacing vowel signs, which terminals give a column of their own.
const std::string kDevanagariKi = "\xE0\xA4\x95\xE0\xA4\xBF";  // U+0915 U+093F
const std::string kMalayalamKo = "\xE0\xB4\x95\xE0\xB5\x8A";   // U+0D15 U+0D4A
const std::string kMalayalamKaa = "\xE0\xB4\x95\xE0\xB4\xBE";  // U+0D3E, an extending mark
const std::string kSinhalaSo = "\xE0\xB7\x83\xE0\xB7\x9C";     // U+0DC3 U+0DDC
const std::string kLeadingJamo = "\xE1\x84\x80";               // U+1100
const std::string kVowelJamo = "\xE1\x85\xA1";                 // U+1161

TEST(ClusterTest, SizesAndWidths) {
  struct Case {
    std::string bytes;
    std::size_t size;
    int columns;
  };
  const Case cases[] = {
      {"a", 1, 1},
      {"ab", 1, 1},
      {"\t\xCC\x81", 1, 1},  // a control joins nothing
      {"\xC3\xA9x", 2, 1},
      {kAcute + "x", 3, 1},
      {kAcute + "\xCC\xA3", 5, 1},  // marks go on
      {"\xCC\x81" + kAcute, 2, 0},  // a mark with nothing before it
      {kWide + kWide, 3, 2},
      {kFamily + "a", 18, 2},
      {kFlag + kFlag, 8, 2},
      {kFlag.substr(0, 4) + "a", 4, 1},  // one regional indicator alone
      {kHeart, 6, 2},
      {"\xE2\x9D\xA4"
       "a",
       3, 1},  // the same heart in text style
      {kThumb, 8, 2},
      {kHangul + kHangul, 9, 2},
      // Widths as terminals draw them: a column for each spacing mark beside its base, a pair
      // for each leading jamo of a run and for a syllable behind one.
      {kDevanagariKi + "a", 6, 2},
      {"\xE0\xA4\x95\xE0\xA5\x80", 6, 2},  // U+0915 U+0940
      {"\xE0\xA5\x80", 3, 1},
      {kMalayalamKo, 6, 2},
      {kMalayalamKaa, 6, 2},
      {kSinhalaSo, 6, 2},
      {"\xE0\xB8\x81\xE0\xB8\xB3", 6, 2},  // Thai U+0E01 U+0E33
      {kLeadingJamo + kLeadingJamo + kVowelJamo, 9, 4},
      {Repeated(kLeadingJamo, 3), 9, 6},
      {kLeadingJamo + "\xEA\xB0\x80", 6, 4},  // and a syllable, U+AC00
      {"\xEA\xB0\x80\xE1\x86\xA8", 6, 2},     // a syllable and a trailing jamo
      {"\xE2\x80\x8B", 3, 0},                 // a zero-width space
      {"\x80", 1, 1},                         // a continuation byte alone
      {"\xC0\x80", 1, 1},                     // an overlong form
      {"\xE4\xB8", 1, 1},                     // cut short
      {"\xED\xA0\x80", 1, 1},                 // a surrogate
      {"\xF5\x80\x80\x80", 1, 1},
      {"e\x80\xCC\x81", 1, 1},  // an invalid byte ends the cluster before it
  };
  for (const Case& c : cases) {
    const Char got = FirstCluster(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(got.size, c.size) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(got.columns, c.columns) << ::testing::PrintToString(c.bytes);
  }
}

// The clusters walked one after the other are those the Unicode library finds over the whole
// text, whatever mix of classes meets at their edges.
TEST(ClusterTest, WalkingAgreesWithTheLibrary) {
  const int32_t alphabet[] = {'a',    ' ',     '\t',    0xE9,    0x300,   0x301,   0x200D,
                              0xFE0F, 0x1F1E9, 0x1F1EA, 0x1F468, 0x1F469, 0x1F3FB, 0x2764,
                              0x4E2D, 0x1100,  0x1161,  0x11A8,  0xAC00,  0x0915,  0x094D,
                              0x0E33, 0x0903,  0x0600,  0x200B,  0x85,    0xAD,    0x1F600};
  std::mt19937 random(5);
  for (int round = 0; round < 3000; ++round) {
    std::vector<int32_t> codes;
    std::string text;
    for (std::size_t n = 1 + random() % 12; codes.size() < n;) {
      codes.push_back(alphabet[random() % std::size(alphabet)]);
      utf8proc_uint8_t bytes[4];
      text.append(reinterpret_cast<char*>(bytes),
                  static_cast<std::size_t>(utf8proc_encode_char(codes.back(), bytes)));
    }
    std::vector<std::size_t> expected;  // where clusters begin, by the library over the whole
    utf8proc_int32_t state = 0;
    for (std::size_t i = 0, at = 0; i < codes.size(); ++i) {
      if (i == 0 || utf8proc_grapheme_break_stateful(codes[i - 1], codes[i], &state)) {
        expected.push_back(at);
      }
      utf8proc_uint8_t bytes[4];
      at += static_cast<std::size_t>(utf8proc_encode_char(codes[i], bytes));
    }
    std::vector<std::size_t> walked;
    for (ClusterWalker clusters(text); !clusters.AtEnd(); clusters.Next()) {
      walked.push_back(clusters.at());
    }
    ASSERT_EQ(walked, expected) << ::testing::PrintToString(text);
  }
}

// Documents and where their lines are cut, by the margin and by the pieces of a long line.
TEST(Utf8Test, DocumentsAreCutBetweenClusters) {
  struct Case {
    const char* parms;
    std::string document;
    std::string utf8;   // printed in UTF-8 mode, CR LF as "\n"
    std::string bytes;  // printed in byte mode
  };
  const Case cases[] = {
      {"mr=5\n", Repeated(kFamily, 3) + "\n", Repeated(kFamily, 2) + "\n",
       kFamily.substr(0, 5) + "\n"},
      {"mr=5\n", Repeated(kFlag, 3) + "\n", Repeated(kFlag, 2) + "\n", kFlag.substr(0, 5) + "\n"},
      {"mr=3\n", kHeart + kHeart + "\n", kHeart + "\n", kHeart.substr(0, 3) + "\n"},
      {"mr=4\n", "ab" + kThumb + "c\n", "ab" + kThumb + "\n", "ab\xF0\x9F\n"},
      {"mr=3\n", Repeated(kAcute, 4) + "\n", Repeated(kAcute, 3) + "\n", kAcute + "\n"},
      {"mr=3\n", kWide + kWide + "\n", kWide + "\n", kWide + "\n"},
      {"mr=3\n", kHangul + kHangul + "\n", kHangul + "\n", kHangul.substr(0, 3) + "\n"},
      {"mr=5\n", Repeated(kDevanagariKi, 3) + "\n", Repeated(kDevanagariKi, 2) + "\n",
       kDevanagariKi.substr(0, 5) + "\n"},
      {"mr=5\n", Repeated(kLeadingJamo + kLeadingJamo + kVowelJamo, 2) + "\n",
       kLeadingJamo + kLeadingJamo + kVowelJamo + "\n",
       (kLeadingJamo + kLeadingJamo).substr(0, 5) + "\n"},
      {"mr=2\n",
       "\xCC\x81"
       "ab\n",
       "\xCC\x81"
       "ab\n",
       "\xCC\x81\n"},
      {"mr=3\n",
       "\xFF\xFE"
       "ab\n",
       "\xFF\xFE"
       "a\n",
       "\xFF\xFE"
       "a\n"},
      // Pieces of 254 bytes at most end between clusters.
      {"mr=255\n", Repeated(kAcute, 100) + "\n",
       Repeated(kAcute, 84) + "\n" + Repeated(kAcute, 16) + "\n",
       Repeated(kAcute, 84) + "e\xCC\n\x81" + Repeated(kAcute, 15) + "\n"},
      {"mr=255\n", Repeated(kFamily, 20) + "\n",
       Repeated(kFamily, 14) + "\n" + Repeated(kFamily, 6) + "\n",
       Repeated(kFamily, 14) + "\xF0\x9F\n" + kFamily.substr(2) + Repeated(kFamily, 5) + "\n"},
      {"mr=255\n", Repeated(kFlag, 40) + "\n",
       Repeated(kFlag, 31) + "\n" + Repeated(kFlag, 9) + "\n",
       Repeated(kFlag, 31) + "\xF0\x9F\x87\xA9\xF0\x9F\n" + kFlag.substr(6) + Repeated(kFlag, 8) +
           "\n"},
      // The piece ends before a prepended mark and the letter it joins: a walk begun at that
      // letter would part them.
      {"mr=255\n", Repeated("a", 252) + "\xD8\x80" + "xy\n",
       Repeated("a", 252) + "\n\xD8\x80" + "xy\n", Repeated("a", 252) + "\xD8\x80\nxy\n"},
      // A cluster longer than a piece is cut between its code points.
      {"mr=255\n", "e" + Repeated("\xCC\x81", 200) + "\n",
       "e" + Repeated("\xCC\x81", 126) + "\n" + Repeated("\xCC\x81", 74) + "\n",
       "e" + Repeated("\xCC\x81", 126) + "\xCC\n\x81" + Repeated("\xCC\x81", 73) + "\n"},
  };
  for (const Case& c : cases) {
    for (const CharMode mode : {CharMode::kUtf8, CharMode::kBytes}) {
      const RunResult r = RunProgram(c.parms, c.document, mode);
      EXPECT_EQ(r.out, Dos(mode == CharMode::kUtf8 ? c.utf8 : c.bytes))
          << c.parms << ::testing::PrintToString(c.document)
          << (mode == CharMode::kUtf8 ? " utf8" : " bytes");
    }
  }
}

TEST(Utf8Test, BodyLinesAreCutByWidth) {
  const std::string e = "\xC3\xA9";         // é, one column
  const std::string wide = "\xE4\xB8\xAD";  // two columns
  const std::string acute = "\xCC\x81";
  struct Case {
    const char* parms;
    std::string text;
    std::string utf8;   // printed in UTF-8 mode
    std::string bytes;  // printed in byte mode
  };
  const Case cases[] = {
      {"mr=10\n", Repeated(e, 11), Repeated(e, 10), Repeated(e, 5)},
      {"mr=5\n", Repeated(wide, 3), Repeated(wide, 2), wide + "\xE4\xB8"},
      {"mr=5\n", "abcde" + acute + "f", "abcde" + acute, "abcde"},
      {"mr=3\n", "\x9B\x9B\x9B\x9B", "\x9B\x9B\x9B", "\x9B\x9B\x9B"},
      // A 71-character line of accented words keeps its end.
      {"", Repeated("d" + e + "j" + e + " ", 14) + "v", Repeated("d" + e + "j" + e + " ", 14) + "v",
       Repeated("d" + e + "j" + e + " ", 10) + "d" + e + "j\xC3"},
      // The 255-byte line is never cut inside a character.
      {"po=250\nmr=10\n", Repeated(e, 4), Spaces(249) + e + e + e, Spaces(249) + e + e + e},
  };
  for (const Case& c : cases) {
    for (const CharMode mode : {CharMode::kUtf8, CharMode::kBytes}) {
      const RunResult r = RunProgram(c.parms, c.text + "\n", mode);
      EXPECT_EQ(r.out, (mode == CharMode::kUtf8 ? c.utf8 : c.bytes) + "\r\n")
          << c.parms << " " << c.text << (mode == CharMode::kUtf8 ? " utf8" : " bytes");
    }
  }
}

TEST(Utf8Test, LongLinesAreReadInWholeCharacters) {
  // 401 bytes: 254 would end inside the 127th "é", so in UTF-8 mode the first piece ends
  // before it.
  const std::string e = "\xC3\xA9";
  const std::string doc = "x" + Repeated(e, 200) + "\n";
  EXPECT_EQ(RunProgram("mr=255\n", doc, CharMode::kUtf8).out,
            "x" + Repeated(e, 126) + "\r\n" + Repeated(e, 74) + "\r\n");
  EXPECT_EQ(RunProgram("mr=255\n", doc, CharMode::kBytes).out,
            "x" + Repeated(e, 126) + "\xC3\r\n\xA9" + Repeated(e, 73) + "\r\n");
}

TEST(Utf8Test, HeadersAreJustifiedByWidth) {
  const std::string text =
      "Gr\xC3\xB6\xC3\x9F"
      "e ##";  // "Größe 3": 7 columns, 9 bytes
  struct Case {
    char code;
    std::string utf8, bytes;
  };
  const Case cases[] = {
      {'R',
       Spaces(69) + "Gr\xC3\xB6\xC3\x9F"
                    "e 3",
       Spaces(67) + "Gr\xC3\xB6\xC3\x9F"
                    "e 3"},
      {'C',
       Spaces(33) + "Gr\xC3\xB6\xC3\x9F"
                    "e 3",
       Spaces(32) + "Gr\xC3\xB6\xC3\x9F"
                    "e 3"},
      {'L',
       "Gr\xC3\xB6\xC3\x9F"
       "e 3",
       "Gr\xC3\xB6\xC3\x9F"
       "e 3"},
  };
  for (const Case& c : cases) {
    for (const CharMode mode : {CharMode::kUtf8, CharMode::kBytes}) {
      Harness h(mode);
      h.s().PageNumber = 3;
      h.s().LineNum = 66;
      LineBuf line = MakeLine(text);
      h.pagorn.JustifySt(line, c.code);
      EXPECT_EQ(std::string(line.data()), mode == CharMode::kUtf8 ? c.utf8 : c.bytes) << c.code;
    }
  }
  // Right justification drops whole characters at the front of a text that the page number
  // made too wide for the area of 4 columns.
  Harness h(CharMode::kUtf8);
  h.s().MarginRight = 2;
  h.s().LineNum = 66;
  h.s().PageNumber = 12345;
  LineBuf line = MakeLine("\xE4\xB8\xAD##");
  h.pagorn.JustifySt(line, 'R');
  EXPECT_EQ(std::string(line.data()), "2345");
}

TEST(Utf8Test, TranslationActsOnSingleByteCharacters) {
  // 0xA9 is the second byte of "é"; alone it is a character of its own.
  const std::string doc = "caf\xC3\xA9 \xA9\n";
  EXPECT_EQ(RunProgram("xl=169,35\n", doc, CharMode::kUtf8).out, "caf\xC3\xA9 #\r\n");
  EXPECT_EQ(RunProgram("xl=169,35\n", doc, CharMode::kBytes).out, "caf\xC3# #\r\n");
}

TEST(Utf8Test, ByteOrderMarkIsSkipped) {
  const std::string doc = "\xEF\xBB\xBF..pgno 7\nx\n";
  EXPECT_EQ(RunProgram("\xEF\xBB\xBFpo=3\n", doc, CharMode::kUtf8).out, "  x\r\n");
  // In byte mode the mark is text: the first line is no command, the keyword no keyword.
  EXPECT_EQ(RunProgram("\xEF\xBB\xBFpo=3\n", doc, CharMode::kBytes).out,
            "\xEF\xBB\xBF..pgno 7\r\nx\r\n");
}

TEST(Utf8Test, ShortInputsInMemory) {
  // Shorter than a byte-order mark, and no more room in the reader than the input takes.
  const std::string cases[] = {"", "x", "\xEF\xBB", "\xEF\xBB\xBF", "\xEF\xBB\xBFy"};
  const std::string printed[] = {"", "x\r\n", "\xEF\xBB\r\n", "", "y\r\n"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    Harness h(CharMode::kUtf8);
    h.Document(cases[i]);
    EXPECT_EQ(h.Output(), printed[i]) << i;
  }
}

TEST(Utf8Test, OptionsChooseTheMode) {
  ScratchDir dir;
  dir.Write("pagorn.pfd", "mr=2\n");
  const std::string doc = dir.Write("doc.txt", "\xC3\xA9\xC3\xA9\xC3\xA9\n");
  EXPECT_EQ(RunArgs(dir, {"--utf8", doc}).out, "\xC3\xA9\xC3\xA9\r\n");
  EXPECT_EQ(RunArgs(dir, {"--bytes", doc}, "", CharMode::kUtf8).out, "\xC3\xA9\r\n");
  EXPECT_EQ(RunArgs(dir, {doc}, "", CharMode::kUtf8).out, "\xC3\xA9\xC3\xA9\r\n");
}

}  // namespace
}  // namespace pagorn::testing
