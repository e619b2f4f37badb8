// The video state and cursor screens, driven through the menu by key scripts.
#include <gtest/gtest.h>
#include <zentrel/screenlib/screenlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "screen_helpers.h"
#include "screen_script.h"

namespace scrtest {
namespace {

using testing::kF10;
using testing::Padded;
using testing::Repeated;
using testing::ScrtestRun;
using zentrel::vpc::AdapterKind;

// FormatDigits keeps the low `width` decimal digits and fills up with zeros: 7 in 3 gives "007",
// 1234 in 3 loses its thousands and gives "234", 42 in 1 gives "2". Callers must therefore choose
// a width that holds the largest value they expect.
TEST(ScreenHelpersTest, FormatDigitsWritesExactlyWidthDigits) {
  struct Case {
    uint16_t value, width;
    const char* expected;
  };
  for (const Case& c : {Case{7, 3, "007"}, Case{255, 3, "255"}, Case{0, 3, "000"},
                        Case{1234, 3, "234"}, Case{42, 1, "2"}}) {
    char text[8];
    // The filler shows whether FormatDigits ends the text itself: without a terminator right after
    // the last digit, the comparison would run on into the x's.
    std::memset(text, 'x', sizeof text);
    FormatDigits(c.value, c.width, text);
    EXPECT_STREQ(text, c.expected) << c.value << " in " << c.width;
  }
}

TEST(ScreenHelpersTest, UpCaseChangesOnlySmallLetters) {
  EXPECT_EQ(UpCase('a'), 'A');
  EXPECT_EQ(UpCase('z'), 'Z');
  // '`' and '{' are the codes just before 'a' and just after 'z', so a range that is off by one
  // fails here. E1h is 'a' with the top bit set and must not be taken for a letter.
  for (uint8_t c : {uint8_t{'A'}, uint8_t{'`'}, uint8_t{'{'}, uint8_t{'5'}, uint8_t{0xE1}})
    EXPECT_EQ(UpCase(c), c);
}

// A script that runs out of keys leaves the screen at its next key wait, so the number of keys
// picks the moment that is looked at. Fifteen keys stop with border colour 15 still set; the
// sixteenth goes back to the menu.
TEST(BorderColorScreenTest, ColourTakesOneKeyPerColourAndOneMore) {
  ScrtestRun run;
  run.Type("1\r").AnyKeys(15);
  ASSERT_TRUE(run.Run());
  EXPECT_EQ(run.screen().pc().border_colour(), 15);
  for (int row = 1; row <= 15; ++row)
    EXPECT_TRUE(run.screen().Text(row).starts_with("Press any key to continue...")) << row;
  // Written over the menu, not on a cleared screen.
  EXPECT_EQ(run.screen().Text(16), Padded("37. ScrollDown       38. ScrollUp"));

  // One key more than above is the whole difference: it ends the screen, and the border must be
  // back at colour 0 by the time the menu stands.
  ScrtestRun done;
  done.Type("1\r").AnyKeys(16);
  ASSERT_TRUE(done.Run());
  EXPECT_TRUE(done.AtMenu());
  EXPECT_EQ(done.screen().pc().border_colour(), 0);
}

// On the monochrome adapter the screen shows its notice in place of the colours and takes one key
// instead of sixteen. The first run stops at that key wait, the second supplies the key.
TEST(BorderColorScreenTest, MonochromeShowsTheMessageForOneKey) {
  ScrtestRun run(AdapterKind::kMonochrome, 7);
  run.Type("1\r");
  ASSERT_TRUE(run.Run());
  EXPECT_EQ(run.screen().Text(12).substr(22, 36), "Not Available on Monochrome monitors");
  EXPECT_EQ(run.screen().Text(13).substr(22, 32), "    Press any key to continue...");
  // Attrs gives two hex digits per cell, so a text index is doubled: the message starts at index
  // 22 and its attribute at 44. Only the first cell's attribute is looked at.
  EXPECT_EQ(run.screen().Attrs(12).substr(22 * 2, 2), "30");

  ScrtestRun done(AdapterKind::kMonochrome, 7);
  done.Type("1\r").AnyKeys(1);
  ASSERT_TRUE(done.Run());
  EXPECT_TRUE(done.AtMenu());
}

// The lines depend on the adapter: 6 and 7 in colour mode 3, 12 and 13 in monochrome mode 7. Item
// 22 stops at its key wait, so the box is still on the page when it is read.
TEST(CursorSizeScreensTest, GetCursorSizeShowsTheStartAndEndLines) {
  struct Case {
    AdapterKind adapter;
    uint8_t mode;
    const char* start;
    const char* end;
  } cases[] = {
      {AdapterKind::kColour, 3, " Starting scan line = 6", " Ending scan line   = 7"},
      {AdapterKind::kMonochrome, 7, " Starting scan line = 12", " Ending scan line   = 13"}};
  for (const Case& c : cases) {
    ScrtestRun run(c.adapter, c.mode);
    run.Type("22\r");
    ASSERT_TRUE(run.Run());
    EXPECT_EQ(run.screen().Text(10).substr(25, 15), " GetCursorSize ");
    EXPECT_TRUE(run.screen().Text(11).substr(24).starts_with(c.start)) << run.screen().Text(11);
    EXPECT_TRUE(run.screen().Text(12).substr(24).starts_with(c.end)) << run.screen().Text(12);
    // Bit 7 of 90h is the bit that text modes show as blinking by default; the low seven bits give
    // black on blue.
    EXPECT_EQ(run.screen().Attrs(14).substr(24 * 2, 2), "90");
  }
}

TEST(CursorSizeScreensTest, SetCursorSizeTakesStartThenEndAndKeepsTheShape) {
  ScrtestRun run;
  // The single key ends item 23 and returns to the menu. Item 22 then reads the shape back, which
  // proves that it outlives the screen that set it.
  run.Type("23\r0\r7\r").AnyKeys(1).Type("22\r");
  ASSERT_TRUE(run.Run());
  EXPECT_EQ(CursorSize, 0x0007);
  EXPECT_EQ(run.screen().pc().cursor_start_line(), 0);  // a full block
  EXPECT_EQ(run.screen().pc().cursor_end_line(), 7);
  // The blank after the digit belongs to the check: without it a longer number starting with 0
  // would pass as well.
  EXPECT_TRUE(run.screen().Text(11).substr(24).starts_with(" Starting scan line = 0 "));
  EXPECT_TRUE(run.screen().Text(12).substr(24).starts_with(" Ending scan line   = 7 "));
}

// A page covers 16 attributes and each key turns one page, so after 7 keys the first attribute is
// 7 * 16 = 112. Attribute 112 + j stands on row j + 3, in the left box from column 6 and in the
// right box from column 46.
TEST(RvsAttrScreenTest, PagesShowSixteenAttributesEachInBothBoxes) {
  ScrtestRun run;
  run.Type("25\r").AnyKeys(7);  // stop on the eighth page: attributes 112 to 127
  ASSERT_TRUE(run.Run());
  auto& screen = run.screen();
  EXPECT_TRUE(screen.pc().cursor_hidden());
  EXPECT_EQ(screen.Text(2).substr(6, 29), " Text with normal attributes ");
  EXPECT_EQ(screen.Text(2).substr(46, 30), " Text with reverse attributes ");
  for (int j = 0; j < 16; ++j) {
    const int attr = 112 + j;
    // The label fills the 34 columns inside a box: 8 blanks, 11 characters of "TextAttr = ", 3
    // digits and 12 blanks. Plain to_string is enough because this page's numbers all have three
    // digits; the next test covers the leading zeros.
    const std::string label = "        TextAttr = " + std::to_string(attr) + "            ";
    const std::string row = screen.Text(j + 3);
    EXPECT_EQ(row.substr(5, 34), label);
    EXPECT_EQ(row.substr(45, 34), label);
    char left[5], right[5];
    std::snprintf(left, sizeof left, "%02X", attr);
    // The expected colour comes from RvsAttr itself, so this checks that the right box is drawn
    // with its result, not that the result is right.
    std::snprintf(right, sizeof right, "%02X", RvsAttr(attr));
    EXPECT_EQ(screen.Attrs(j + 3).substr(5 * 2, 34 * 2), Repeated(left, 34)) << attr;
    EXPECT_EQ(screen.Attrs(j + 3).substr(45 * 2, 34 * 2), Repeated(right, 34)) << attr;
  }
  EXPECT_EQ(screen.Text(23).substr(25, 30), " Press any key to continue... ");
  EXPECT_EQ(screen.Attrs(23).substr(25 * 2, 2), "90");
}

// Row 3 holds attribute 0 and row 12 attribute 9, both padded to three digits. The second run
// needs 16 keys because 256 attributes make 16 pages, and the last key has to bring back the
// cursor that the pages hide.
TEST(RvsAttrScreenTest, FirstPageLabelsInThreeDigitsAndLastKeyRestoresTheCursor) {
  ScrtestRun first;
  first.Type("25\r");
  ASSERT_TRUE(first.Run());
  EXPECT_EQ(first.screen().Text(3).substr(5, 22), "        TextAttr = 000");
  EXPECT_EQ(first.screen().Text(12).substr(5, 22), "        TextAttr = 009");

  ScrtestRun done;
  done.Type("25\r").AnyKeys(16);
  ASSERT_TRUE(done.Run());
  EXPECT_TRUE(done.AtMenu());
  EXPECT_FALSE(done.screen().pc().cursor_hidden());
  EXPECT_EQ(CursorSize, 0x0607);
}

// Each case starts a run in the given adapter and mode and looks for its texts anywhere on the
// page. The last case first goes through item 31 to select page 1; 4096 bytes are 100h paragraphs
// of 16, so the segment moves from B800 to B900.
TEST(VideoStateScreensTest, EachScreenShowsTheStateItReads) {
  struct Case {
    AdapterKind adapter;
    uint8_t mode;
    const char* item;
    std::vector<std::string> texts;
  } cases[] = {
      {AdapterKind::kColour,
       3,
       "26\r",
       {" Current video mode ", "3 - CGA - Text color High resolution"}},
      {AdapterKind::kColour, 0, "26\r", {"0 - CGA - Text b/w Medium resolution"}},
      {AdapterKind::kMonochrome, 7, "26\r", {"7 - Monochrome monitor"}},
      {AdapterKind::kColour, 3, "27\r", {" GetVideoCols ", " Number of columns = 80 "}},
      {AdapterKind::kColour, 1, "27\r", {" Number of columns = 40 "}},
      {AdapterKind::kColour, 3, "28\r", {" GetVideoPage ", " Current video page number = 0 "}},
      {AdapterKind::kColour,
       3,
       "29\r",
       {" GetVideoInfo ", " Current mode         = 3 ", " Active page          = 0 ",
        " Number cols          = 80 ", " Text attribute       = 7 ",
        " Base Segment Address = B800 "}},
      {AdapterKind::kMonochrome,
       7,
       "29\r",
       {" Current mode         = 7 ", " Base Segment Address = B000 "}},
      // Page 1 of 80-column text lies 4 KiB on: the segment shows a letter digit in capitals.
      {AdapterKind::kColour,
       3,
       "31\r1\r29\r",
       {" Active page          = 1 ", " Base Segment Address = B900 "}},
  };
  for (const Case& c : cases) {
    ScrtestRun run(c.adapter, c.mode);
    run.Type(c.item);
    ASSERT_TRUE(run.Run());
    const std::string page = run.PageText();
    for (const std::string& text : c.texts)
      EXPECT_NE(page.find(text), std::string::npos)
          << "mode " << int{c.mode} << " item " << c.item << ": " << text;
  }
}

// Replies fall into two groups. Modes 8, 9 and 15 on the colour adapter, and 3 and 4 on the
// monochrome one, get the message on row 19. The others, among them -1, 17 and a colour adapter's
// 7, get no message and leave VideoMode as it was.
TEST(InitVideoScreenTest, ShowsTheModeMenuAndRefusesWhatTheAdapterCannotShow) {
  struct Case {
    AdapterKind adapter;
    uint8_t mode;
    const char* reply;
    bool refused;
  } cases[] = {
      {AdapterKind::kColour, 3, "9\r", true},      {AdapterKind::kColour, 3, "15\r", true},
      {AdapterKind::kColour, 3, "8\r", true},      {AdapterKind::kColour, 3, "7\r", false},
      {AdapterKind::kColour, 3, "-1\r", false},    {AdapterKind::kColour, 3, "17\r", false},
      {AdapterKind::kMonochrome, 7, "3\r", true},  {AdapterKind::kMonochrome, 7, "4\r", true},
      {AdapterKind::kMonochrome, 7, "7\r", false},
  };
  for (const Case& c : cases) {
    ScrtestRun run(c.adapter, c.mode);
    run.Type("30\r").Type(c.reply);
    ASSERT_TRUE(run.Run());
    const std::string invalid = "Invalid mode was entered.  Press any key to continue";
    // Compared with the flag instead of just expected, so a reply that is not refused must also
    // leave row 19 without the message.
    EXPECT_EQ(run.screen().Text(19).starts_with(invalid), c.refused) << c.reply;
    if (!c.refused) {
      // Nothing but the closing console line: the mode stays or is not one the screen writes in.
      EXPECT_EQ(VideoMode, c.mode) << c.reply;
      const std::string page = run.PageText();
      EXPECT_NE(page.find("Press any key to continue..."), std::string::npos) << c.reply;
      EXPECT_EQ(page.find("This is the new video mode"), std::string::npos) << c.reply;
    }
  }

  // With no reply typed, the run stops at the prompt and the whole mode list can be read.
  ScrtestRun menu;
  menu.Type("30\r");
  ASSERT_TRUE(menu.Run());
  EXPECT_EQ(menu.screen().Text(1).substr(11, 14), " SetVideoMode ");
  EXPECT_EQ(menu.screen().Text(2).substr(11, 37), " 0 - CGA - Text b/w Medium resolution");
  EXPECT_EQ(menu.screen().Text(16).substr(11, 9), "16 - Quit");
  EXPECT_EQ(menu.screen().Text(18).substr(11, 30), "Select mode to initialize ==> ");
  // Cursor positions count from 0 while Text counts rows from 1. The prompt starts at index 11 and
  // is 30 characters long, so the reply begins at 11 + 30 = 41, and cursor row 17 is text row 18.
  EXPECT_EQ(menu.screen().pc().cursor(0).column, 41);
  EXPECT_EQ(menu.screen().pc().cursor(0).row, 17);
}

// Mode 4 is a graphics mode, whose memory holds pixels and not character cells, so the rows are
// read with ShownText instead of Text. It is 40 characters wide, hence the cut of the 80-column
// Padded rows.
TEST(InitVideoScreenTest, GraphicsModeWritesThroughTheConsole) {
  ScrtestRun run;
  run.Type("30\r4\r");
  ASSERT_TRUE(run.Run());
  EXPECT_EQ(VideoMode, 4);
  for (int row = 1; row <= 16; ++row)
    EXPECT_EQ(run.ShownText(row), Padded("This is the new video mode").substr(0, 40)) << row;
  EXPECT_EQ(run.ShownText(17), Padded("").substr(0, 40));
  EXPECT_EQ(run.ShownText(18), Padded("").substr(0, 40));
  EXPECT_EQ(run.ShownText(19), Padded("Press any key to continue...").substr(0, 40));
}

// Mode 1 is still a text mode, so Text can read the cells directly. VideoCols has to follow the
// change to 40; the message again fills rows 1 to 16 and the key prompt stands on row 19.
TEST(InitVideoScreenTest, FortyColumnModeWritesWithWriteStln) {
  ScrtestRun run;
  run.Type("30\r1\r");
  ASSERT_TRUE(run.Run());
  EXPECT_EQ(VideoCols, 40);
  for (int row = 1; row <= 16; ++row)
    EXPECT_EQ(run.screen().Text(row), Padded("This is the new video mode").substr(0, 40)) << row;
  EXPECT_EQ(run.screen().Text(19), Padded("Press any key to continue...").substr(0, 40));
}

TEST(InitVideoScreenTest, EveryPassStartsInTheStartingModeAndSixteenReturnsInIt) {
  ScrtestRun again;
  // The key after the pass in mode 4 starts the next pass, which must first go back to mode 3
  // before it draws the list.
  again.Type("30\r4\r").AnyKeys(1);
  ASSERT_TRUE(again.Run());
  // VideoMode does not belong to a run object, so it is checked here, before the next run starts.
  EXPECT_EQ(VideoMode, 3);
  EXPECT_EQ(again.screen().Text(1).substr(11, 14), " SetVideoMode ");

  ScrtestRun quit;
  // Three passes: mode 1 and a key, the refused 9 and a key for its message, then 16 to quit. The
  // key after the 9 is needed, or the "16" would lose its first digit to that wait.
  quit.Type("30\r1\r").AnyKeys(1).Type("9\r").AnyKeys(1).Type("16\r");
  ASSERT_TRUE(quit.Run());
  EXPECT_EQ(VideoMode, 3);
  EXPECT_EQ(VideoCols, 80);
  EXPECT_TRUE(quit.AtMenu());
}

// The reply 5 is out of range, so the screen asks again and page 0 stays shown. The second run
// adds -1 for the lower side and then 1, which is accepted.
TEST(SetVideoPageScreenTest, AsksUntilAPageFromZeroToThreeAndDrawsTheMenuThere) {
  ScrtestRun asked;
  asked.Type("31\r5\r");
  ASSERT_TRUE(asked.Run());
  EXPECT_EQ(asked.screen().pc().shown_page(), 0);
  EXPECT_EQ(asked.screen().Text(10).substr(24, 27), " Enter new page number ==> ");
  // The prompt covers indexes 24 to 50, and the reply starts at 52, with one column left between
  // them.
  EXPECT_EQ(asked.screen().pc().cursor(0).column, 52);  // back at the reply's place
  EXPECT_EQ(asked.screen().pc().cursor(0).row, 9);

  ScrtestRun run;
  run.Type("31\r5\r-1\r1\r");
  ASSERT_TRUE(run.Run());
  EXPECT_EQ(run.screen().pc().shown_page(), 1);
  EXPECT_EQ(VideoPage, 1);
  EXPECT_TRUE(run.AtMenu());  // read at VideoSeg: page 1
  // Page 0 keeps the screen's box.
  const auto memory = run.screen().pc().VideoMemory();
  // A cell is a character byte followed by its attribute byte, so (7 * 80 + 26) * 2 is the
  // character at row 8, column 27: the S of the title "SetVideoPage". It is read from memory
  // because page 0 is no longer the page on show.
  EXPECT_EQ(memory[zentrel::vpc::kColourMemoryOffset + (7 * 80 + 26) * 2], 'S');
}

// A single page leaves nothing to ask for, so the screen explains this instead of prompting and
// needs only one key to return to the menu.
TEST(SetVideoPageScreenTest, MonochromeHasOnlyOnePage) {
  ScrtestRun run(AdapterKind::kMonochrome, 7);
  run.Type("31\r");
  ASSERT_TRUE(run.Run());
  EXPECT_EQ(run.screen().Text(8).substr(25, 14), " SetVideoPage ");
  EXPECT_EQ(run.screen().Text(9).substr(24, 32), std::string(32, ' '));
  EXPECT_EQ(run.screen().Text(11).substr(24, 31), " This is the only page allowed ");
  EXPECT_EQ(run.screen().Text(12).substr(24, 26), " for a Monochrome monitor ");
  EXPECT_EQ(run.screen().Text(14).substr(24, 28), "Press any key to continue...");

  ScrtestRun done(AdapterKind::kMonochrome, 7);
  done.Type("31\r").AnyKeys(1);
  ASSERT_TRUE(done.Run());
  EXPECT_TRUE(done.AtMenu());
}

TEST(CursorPositionScreenTest, DrawsTheRulerAndHelp) {
  ScrtestRun run;
  run.Type("32\r");
  ASSERT_TRUE(run.Run());
  auto& screen = run.screen();
  std::string ruler(80, '-');
  // Columns count from 1 and string indexes from 0, so the mark for column 5 is at index 4 and the
  // one for column 80 at index 79.
  for (int c = 5; c <= 80; c += 5) ruler[c - 1] = '+';
  EXPECT_EQ(screen.Text(3), ruler);
  EXPECT_EQ(screen.Attrs(3).substr(0, 4), "3030");
  EXPECT_EQ(screen.Text(4)[0], '+');
  EXPECT_EQ(screen.Text(25)[0], '+');
  // The run has typed no move yet, so these are the starting position from which the cases of the
  // next test count: column 40, row 12.
  EXPECT_EQ(screen.Text(1).substr(0, 16), "WhereXAbs = 40  ");
  EXPECT_EQ(screen.Text(2).substr(0, 16), "WhereYAbs = 12  ");
  EXPECT_EQ(screen.Text(6).substr(4, 32), "Press one of the following keys ");
  EXPECT_EQ(screen.Text(12).substr(4, 30), "   <ENTER> - to return to menu");
}

// Moves count from column 40, row 12. Eleven ups reach row 1 and the twelfth wraps to 25; thirteen
// downs reach 25 and the fourteenth wraps to 1. Likewise the fortieth left goes from 1 to 80 and
// the forty-first right from 80 to 1. Other keys move nothing.
TEST(CursorPositionScreenTest, MovesWrapAtEveryEdge) {
  struct Case {
    std::string keys;
    bool f10;
    int column, row;
  } cases[] = {
      {std::string(11, 'u') + "U", false, 40, 25},  // small letters act as capitals
      {std::string(14, 'D'), false, 40, 1},
      {std::string(40, 'L'), false, 80, 12},
      {std::string(41, 'r'), false, 1, 12},
      {"xq5", false, 40, 12},
      {"", true, 40, 13},  // F10's code is 'D' once the character base is taken off
  };
  for (const Case& c : cases) {
    ScrtestRun run;
    run.Type("32\r").Type(c.keys);
    if (c.f10) run.Press(kF10);
    ASSERT_TRUE(run.Run());
    EXPECT_EQ(run.screen().pc().cursor(0).column, c.column - 1) << c.keys;
    EXPECT_EQ(run.screen().pc().cursor(0).row, c.row - 1) << c.keys;
    // The blanks after the number are checked too: at column 1 the text must read "1" and two
    // blanks, so no digit of the earlier "40" may be left behind.
    EXPECT_EQ(run.screen().Text(1).substr(0, 15),
              ("WhereXAbs = " + std::to_string(c.column) + "   ").substr(0, 15))
        << c.keys;
    EXPECT_EQ(run.screen().Text(2).substr(0, 15),
              ("WhereYAbs = " + std::to_string(c.row) + "   ").substr(0, 15))
        << c.keys;
  }

  // Enter ends the screen wherever the cursor is, here after two moves to the right; this run goes
  // in through item 33.
  ScrtestRun enter;
  enter.Type("33\rRR\r");
  ASSERT_TRUE(enter.Run());
  EXPECT_TRUE(enter.AtMenu());
}

}  // namespace
}  // namespace scrtest
