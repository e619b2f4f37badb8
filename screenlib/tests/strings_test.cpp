/*
 * Checks where the string writers put text, which attribute it takes and where the cursor ends up,
 * on a virtual PC that needs no display. The main test runs a table: a fresh screen gets its mode,
 * attribute and cursor, one writer is called, and the page is compared with an ExpectedPage built
 * from the listed runs. The remaining tests take on what the table can't express, such as text
 * behind the page, a missing NUL, graphics mode and the teletype's control characters. Tables and
 * page helpers count columns and rows from 1, the virtual PC's cursor from 0.
 */
#include <gtest/gtest.h>
#include <zentrel/screenlib/strings.h>

#include <array>
#include <string>
#include <vector>

#include "both_paths.h"
#include "expected_page.h"
#include "virtual_screen.h"

namespace zentrel::testing {
namespace {

constexpr uint8_t kAttr = 0x1E;

// "abc...zab..." of `length` characters, so a cut-off shows where it fell.
std::string Letters(size_t length) {
  std::string text;
  // 26 does not divide 80, so rows of a long text start with different letters: a, c, e and g for
  // the four rows of the 300-character case. A row drawn twice or skipped therefore shows.
  for (size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

// One stretch of cells within a single row; text that wraps is listed as one run per row.
struct TextRun {
  int column;
  int row;
  std::string text;
};

enum class Call { kColorMsg, kWriteSt, kWriteStln };

struct WriteCase {
  const char* what;
  uint8_t mode;  // 7 on the monochrome adapter, else colour
  Call call;
  int column;  // ColorMsg's position and the cursor before the call, 1-based
  int row;
  std::string text;
  std::vector<TextRun> written;  // in kAttr; every other cell stays blank
  int cursor_column;             // after the call
  int cursor_row;
};

TEST(StringOutput, WritesRunOnAcrossRowsAndPlaceTheCursor) {
  // The cut leaves 255 = 3 × 80 + 15 characters, hence 15 on the fourth row and the cursor in
  // column 16.
  const std::string text300 = Letters(300);
  // Filling the row already takes the cursor to column 1 of row 2; the line end of WriteStln then
  // moves it on to row 3.
  const std::string row80 = Letters(80);
  const WriteCase cases[] = {
      {"ColorMsg wraps at column 80, cursor stays",
       3,
       Call::kColorMsg,
       75,
       1,
       "0123456789",
       {{75, 1, "012345"}, {1, 2, "6789"}},
       75,
       1},
      {"ColorMsg wraps at column 40",
       1,
       Call::kColorMsg,
       35,
       1,
       "0123456789",
       {{35, 1, "012345"}, {1, 2, "6789"}},
       35,
       1},
      {"ColorMsg of an empty text", 3, Call::kColorMsg, 10, 5, "", {}, 10, 5},
      {"WriteSt wraps, cursor behind the text",
       3,
       Call::kWriteSt,
       71,
       1,
       "ABCDEFGHIJKLMNO",
       {{71, 1, "ABCDEFGHIJ"}, {1, 2, "KLMNO"}},
       6,
       2},
      {"WriteSt in 40 columns",
       1,
       Call::kWriteSt,
       31,
       1,
       "ABCDEFGHIJKLMNO",
       {{31, 1, "ABCDEFGHIJ"}, {1, 2, "KLMNO"}},
       6,
       2},
      {"WriteSt filling the row exactly",
       3,
       Call::kWriteSt,
       71,
       1,
       "0123456789",
       {{71, 1, "0123456789"}},
       1,
       2},
      {"WriteSt on the monochrome adapter",
       7,
       Call::kWriteSt,
       1,
       1,
       "mono",
       {{1, 1, "mono"}},
       5,
       1},
      {"control bytes are glyphs",
       3,
       Call::kWriteSt,
       1,
       1,
       "\r\n\t\a\x1b\b",
       {{1, 1, "\r\n\t\a\x1b\b"}},
       7,
       1},
      {"a 300-character text is cut at 255",
       3,
       Call::kWriteSt,
       1,
       1,
       text300,
       {{1, 1, text300.substr(0, 80)},
        {1, 2, text300.substr(80, 80)},
        {1, 3, text300.substr(160, 80)},
        {1, 4, text300.substr(240, 15)}},
       16,
       4},
      {"WriteStln of a full row leaves one row empty",
       3,
       Call::kWriteStln,
       1,
       1,
       row80,
       {{1, 1, row80}},
       1,
       3},
      {"WriteStln of an empty text", 3, Call::kWriteStln, 10, 5, "", {}, 1, 6},
      {"WriteStln in 40 columns",
       1,
       Call::kWriteStln,
       31,
       1,
       "ABCDEFGHIJKLMNO",
       {{31, 1, "ABCDEFGHIJ"}, {1, 2, "KLMNO"}},
       1,
       3},
      {"WriteStln on the last row: cursor below, no scroll",
       3,
       Call::kWriteStln,
       1,
       25,
       "last",
       {{1, 25, "last"}},
       1,
       26},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    VirtualScreen screen(
        c.mode == 7 ? zentrel::vpc::AdapterKind::kMonochrome : zentrel::vpc::AdapterKind::kColour,
        c.mode);
    // Set after the screen is built, because its constructor resets the video state. WriteSt and
    // WriteStln take no attribute argument and draw in this one.
    TextAttr = kAttr;
    // Row comes first here and both count from 0: column 75, row 1 of the table becomes {0, 74}.
    screen.pc().SetCursorPlace(
        0, {static_cast<uint8_t>(c.row - 1), static_cast<uint8_t>(c.column - 1)});
    switch (c.call) {
      case Call::kColorMsg:
        ColorMsg(c.column, c.row, kAttr, c.text.c_str());
        break;
      case Call::kWriteSt:
        WriteSt(c.text.c_str());
        break;
      case Call::kWriteStln:
        WriteStln(c.text.c_str());
        break;
    }
    // The width follows the mode just set, so the 40-column cases are laid out in rows of 40.
    ExpectedPage expected(VideoCols);
    for (const TextRun& run : c.written) expected.Put(run.column, run.row, run.text, kAttr);
    expected.Check(screen);
    EXPECT_EQ(screen.pc().cursor(0).column + 1, c.cursor_column);
    EXPECT_EQ(screen.pc().cursor(0).row + 1, c.cursor_row);
  }
}

TEST(StringOutput, BelowTheLastRowTextLandsBehindThePage) {
  VirtualScreen screen;
  TextAttr = kAttr;
  screen.pc().SetCursorPlace(0, {24, 0});
  WriteStln("end");
  WriteSt("behind");
  // "end" still on row 25 shows that neither call scrolled the page.
  ExpectedPage(80).Put(1, 25, "end", kAttr).Check(screen);
  // Row 26 starts right after the 2000 cells of the page.
  EXPECT_EQ(screen.At(4000), 'b');
  EXPECT_EQ(screen.At(4001), kAttr);
  // The sixth letter of "behind": 4000 + 5 cells × 2 bytes.
  EXPECT_EQ(screen.At(4010), 'd');
  EXPECT_EQ(screen.pc().cursor(0).row, 25);
  EXPECT_EQ(screen.pc().cursor(0).column, 6);
}

TEST(StringOutput, TextWithoutNulReadsAtMost256Bytes) {
  VirtualScreen screen;
  std::array<char, 256> text;  // no NUL; reading past it would be caught under ASan
  text.fill('x');
  ColorMsg(1, 1, kAttr, text.data());
  // 255 = 3 × 80 + 15, so the 16th cell of row 4 must stay blank; an x there would mean the 256th
  // byte was drawn.
  EXPECT_EQ(screen.Text(4).substr(0, 16), std::string(15, 'x') + ' ');
  EXPECT_EQ(screen.Text(3), std::string(80, 'x'));
}

TEST(StringOutput, GraphicsModeWritesNothingAndKeepsTheCursor) {
  VirtualScreen screen(zentrel::vpc::AdapterKind::kColour, 4);
  screen.pc().SetCursorPlace(0, {3, 7});
  // Copied after the mode is set and before the writers run; the whole video memory is compared,
  // so a stray byte outside the shown page counts too.
  const std::vector<uint8_t> before(screen.pc().VideoMemory().begin(),
                                    screen.pc().VideoMemory().end());
  ColorMsg(1, 1, kAttr, "colour");
  WriteSt("text");
  WriteStln("line");
  EXPECT_TRUE(std::equal(before.begin(), before.end(), screen.pc().VideoMemory().begin()));
  EXPECT_EQ(screen.pc().cursor(0).row, 3);
  EXPECT_EQ(screen.pc().cursor(0).column, 7);
}

TEST(StringOutput, BothPathsDrawTheSameScreen) {
  OnBothPaths(
      {"strings across row ends"}, [](VirtualScreen&) {},
      [](VirtualScreen& screen) {
        TextAttr = 0x4F;
        ColorMsg(75, 1, 0x70, "wraps onto row two");
        screen.pc().SetCursorPlace(0, {5, 70});
        WriteSt("across the row end");
        // WriteSt ends at column 70 + 18 - 80 = 8 of row 6. From there 255 letters reach 8 + 255 =
        // 263 = 3 × 80 + 23, which is row 9, and the line end gives row 10.
        WriteStln(Letters(300).c_str());
        WriteStln("next line");
        EXPECT_EQ(screen.pc().cursor(0).row, 11);  // 6 after WriteSt, 10 and 11 after the lines
      });
}

TEST(ZentrelTeletype, ControlsActTextWrapsAndTheScreenScrolls) {
  VirtualScreen screen;
  screen.pc().SetCursorPlace(0, {23, 78});
  // "ab" fills the last two cells of row 24 and wraps to row 25, where the backspace stays in the
  // first column, so c lands there. The line feed on the last row scrolls everything up by one,
  // which is why "ab" is expected on row 23 and c on row 24. The bell starts a tone and takes no
  // cell.
  ZentrelTeletype("ab\bc\r\nd\a");
  EXPECT_EQ(screen.Text(23).substr(76), "  ab");
  EXPECT_EQ(screen.Text(24).substr(0, 3), "c  ");
  EXPECT_EQ(screen.Text(25).substr(0, 3), "d  ");
  EXPECT_EQ(screen.Attrs(25).substr(0, 2), "07");
  EXPECT_EQ(screen.pc().cursor(0).row, 24);
  EXPECT_EQ(screen.pc().cursor(0).column, 1);
  EXPECT_EQ(screen.pc().speaker().tones_started(), 1u);

  std::array<char, 256> text;  // no NUL: 255 of them are written
  text.fill('x');
  screen.pc().SetCursorPlace(0, {0, 0});
  ZentrelTeletype(text.data());
  EXPECT_EQ(screen.pc().cursor(0).row, 3);
  EXPECT_EQ(screen.pc().cursor(0).column, 15);
}

// The two 3-bit colours trade places while bits 3 and 7 stay put: 0x1F has background 1,
// foreground 7 and intensity, and becomes background 7, foreground 1 with intensity, 0x79.
TEST(RvsAttr, SwapsColoursKeepsIntensityAndBlink) {
  const struct {
    uint16_t attribute;
    uint16_t reversed;
  } cases[] = {
      {0x07, 0x70}, {0x70, 0x07},   {0x1F, 0x79}, {0x8F, 0xF8},
      {0x00, 0x00}, {0x1234, 0x43},  // only the low byte counts; the result's high byte is 0
  };
  for (const auto& c : cases) EXPECT_EQ(RvsAttr(c.attribute), c.reversed) << c.attribute;
}

}  // namespace
}  // namespace zentrel::testing
