// UTF-8 mode: characters by display width, never split; other bytes one column each; byte mode
// as it always was.
#include "test_support.h"

namespace pagorn::testing {
namespace {

std::string Spaces(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

TEST(DecodeCharTest, SizesAndWidths) {
  struct Case {
    std::string bytes;
    int size, columns;
  };
  const Case cases[] = {
      {"a", 1, 1},
      {"\xC3\xA9", 2, 1},          // é
      {"\xE4\xB8\xAD", 3, 2},      // a CJK ideograph is wide
      {"\xCC\x81", 2, 0},          // a combining acute accent
      {"\xF0\x9F\x98\x80", 4, 2},  // an emoji
      {"\x80", 1, 1},              // a continuation byte alone
      {"\xC0\x80", 1, 1},          // an overlong form
      {"\xE4\xB8", 1, 1},          // cut short
      {"\xED\xA0\x80", 1, 1},      // a surrogate
      {"\xF5\x80\x80\x80", 1, 1},  // past the last plane
      {"\x9B", 1, 1},              // code page 437 bytes stay single
  };
  for (const Case& c : cases) {
    const Char got =
        DecodeChar(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size());
    EXPECT_EQ(got.size, c.size) << c.bytes;
    EXPECT_EQ(got.columns, c.columns) << c.bytes;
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
