// The clearing, string output and text entry screens, driven through the menu by key scripts.
#include <gtest/gtest.h>
#include <zentrel/screenlib/screenlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "expected_page.h"
#include "screen_helpers.h"
#include "screen_script.h"

namespace scrtest {
namespace {

using testing::Padded;
using testing::Repeated;
using testing::ScrtestRun;

// Whether code `c` is in a 32-byte set of the line editor.
bool InSet(const uint8_t* set, int c) { return (set[c / 8] & (0x80 >> (c % 8))) != 0; }

// InSet counts bits from the top of each byte: code 13 is byte 1, mask 80h >> 5 = 04h. A table
// built from the lowest bit up would fail here.
TEST(EditSetsTest, HoldTheAllowedCharactersAndExitKeys) {
  for (int c = 0; c < 256; ++c) EXPECT_EQ(InSet(EditAllowedChars, c), c >= 32) << c;
  const std::vector<int> exits = {
      ZENTREL_KEY_TAB,      ZENTREL_KEY_CTRL_ENTER, ZENTREL_KEY_ENTER,     ZENTREL_KEY_SHIFT_TAB,
      ZENTREL_KEY_F1,       ZENTREL_KEY_F2,         ZENTREL_KEY_F8,        ZENTREL_KEY_F9,
      ZENTREL_KEY_F10,      ZENTREL_KEY_HOME,       ZENTREL_KEY_UP,        ZENTREL_KEY_PGUP,
      ZENTREL_KEY_LEFT,     ZENTREL_KEY_RIGHT,      ZENTREL_KEY_END,       ZENTREL_KEY_DOWN,
      ZENTREL_KEY_PGDN,     ZENTREL_KEY_ALT_F10,    ZENTREL_KEY_CTRL_LEFT, ZENTREL_KEY_CTRL_RIGHT,
      ZENTREL_KEY_CTRL_END, ZENTREL_KEY_CTRL_PGDN,  ZENTREL_KEY_CTRL_HOME, ZENTREL_KEY_CTRL_PGUP};
  // All 256 codes are compared, so a key too many in the set fails just as a missing one does.
  for (int c = 0; c < 256; ++c) {
    const bool listed = std::find(exits.begin(), exits.end(), c) != exits.end();
    EXPECT_EQ(InSet(EditExitKeys, c), listed) << c;
  }
}

// Leaving out the last replies stops the run while the prompts are still on the page. The last
// prompt takes its lower limit from the top row just typed: 5 turns the range into 5-25.
TEST(ClrWinScreenTest, PromptsShowTheEarlierReplies) {
  ScrtestRun run;
  run.Type("2\r112\r5\r10\r");  // stop at the bottom row's reading
  ASSERT_TRUE(run.Run());
  EXPECT_EQ(run.screen().Text(2),
            Padded("Enter attribute value to clear screen with. 0-255 ==> 112"));
  EXPECT_EQ(run.screen().Text(4), Padded("Enter top row of area to clear. 1-25 ==> 5"));
  EXPECT_EQ(run.screen().Text(6), Padded("Enter left column of area to clear. 1-80 ==> 10"));
  EXPECT_EQ(run.screen().Text(8), Padded("Enter bottom row of area to clear. 5-25 ==> "));
}

// The replies are attribute, top, left, bottom and right. The first run stops before the area is
// cleared, the second has the one key that clears it, so the two pages differ only by that step
// and the new key line.
TEST(ClrWinScreenTest, ClearsTheTypedAreaOfAPageOfLetters) {
  ScrtestRun before;
  before.Type("2\r112\r5\r10\r10\r20\r");
  ASSERT_TRUE(before.Run());
  zentrel::testing::ExpectedPage letters(80, 'A', 0x07);
  letters.Put(1, 1, "Press any key to clear area", 0x30).Check(before.screen());

  ScrtestRun after;
  after.Type("2\r112\r5\r10\r10\r20\r").AnyKeys(1);
  ASSERT_TRUE(after.Run());
  zentrel::testing::ExpectedPage cleared(80, 'A', 0x07);
  cleared.Put(1, 1, "Press any key to return to menu", 0x30);
  // Both edges belong to the area: columns 10 to 20 are 20 - 10 + 1 = 11 cells, on rows 5 to 10.
  // The typed 112 is 70h.
  for (int row = 5; row <= 10; ++row) cleared.Put(10, row, std::string(11, ' '), 0x70);
  cleared.Check(after.screen());
}

// The colour is typed in decimal: 78 is 4Eh, yellow on red. The run stops at the key line, so
// message and prompts can be read together.
TEST(ColorMsgScreenTest, ShowsTheMessageInTheTypedColourAndTheKeyLineReversed) {
  ScrtestRun run;
  run.Type("3\rHello there\r78\r");
  ASSERT_TRUE(run.Run());
  auto& screen = run.screen();
  EXPECT_EQ(screen.Text(2).substr(11, 56),
            "Enter 'QUIT' for message when you want to quit this test");
  EXPECT_EQ(screen.Text(4).substr(2, 15), " ColorMsg data ");
  // The prompt is 29 characters long and the check goes on over 28 columns of the field, so that
  // anything left behind the reply would show.
  EXPECT_EQ(screen.Text(5).substr(2, 29 + 28),
            "Enter message to display ==> " + Padded("Hello there").substr(0, 28));
  // The reply is typed from column 44, over the prompt's last blank.
  EXPECT_EQ(screen.Text(6).substr(2, 43), "Enter the color to display message in ==>78");
  EXPECT_EQ(screen.Text(11).substr(2, 11), "Hello there");
  EXPECT_EQ(screen.Attrs(11).substr(2 * 2, 11 * 2), Repeated("4E", 11));
  EXPECT_EQ(screen.Text(13).substr(1, 48), "          Press any key to continue...          ");
  // Row 13 is looked at in its first and last cell, indexes 1 and 48, to show that the reversed
  // colour covers the blanks on both sides of the text as well.
  EXPECT_EQ(screen.Attrs(13).substr(1 * 2, 2), "70");
  EXPECT_EQ(screen.Attrs(13).substr(48 * 2, 2), "70");
  // The message and key line use colours of their own, and TextAttr must be back at 07h
  // afterwards.
  EXPECT_EQ(TextAttr, 0x07);
}

// The word matches in any mix of capitals and small letters but must be the whole message: a
// trailing blank or an extra letter means another pass.
TEST(ColorMsgScreenTest, EndsOnlyAfterAPassWithTheWordQuit) {
  struct Case {
    const char* message;
    bool ends;
  } cases[] = {{"quit", true},   {"QuIt", true},   {"QUIT", true}, {"QUIT ", false},
               {"QUITS", false}, {"quits", false}, {"", false}};
  for (const Case& c : cases) {
    ScrtestRun run;
    // Even a pass with "quit" asks for the colour and waits for its key before it ends, so each
    // case types all three.
    run.Type("3\r").Type(c.message).Type("\r7\r").AnyKeys(1);
    ASSERT_TRUE(run.Run());
    EXPECT_EQ(run.AtMenu(), c.ends) << '"' << c.message << '"';
    if (!c.ends) {
      // Another pass, with an empty field.
      EXPECT_EQ(run.screen().Text(5).substr(2, 29 + 28),
                "Enter message to display ==> " + std::string(28, ' '))
          << '"' << c.message << '"';
    }
  }
}

// The field shows 11 columns, with character 07h in the unused ones: "Ann" leaves 8 of them. A
// name of 30 characters shows only its last 11, yet row 15 must have it in full. Tab ends the
// entry as Enter does.
TEST(EditStScreenTest, ShowsTheNameReversedOnRowFifteen) {
  const std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
  struct Case {
    std::string keys;
    std::string field;  // columns 18 to 28 of row 10
    std::string name;
  } cases[] = {
      {"Ann\r", "Ann" + std::string(8, '\x07'), "Ann"},
      {"Bo b\t", "Bo b" + std::string(7, '\x07'), "Bo b"},
      {"\x1b", std::string(11, '\x07'), ""},   // Esc on an empty field: nothing to show
      {thirty + "\r", "TUVWXYZ0123", thirty},  // the view follows the cursor
  };
  for (const Case& c : cases) {
    ScrtestRun run;
    run.Type("4\r").Type(c.keys);
    ASSERT_TRUE(run.Run());
    auto& screen = run.screen();
    EXPECT_EQ(screen.Text(10).substr(0, 16), "Enter your name:");
    EXPECT_EQ(screen.Text(10).substr(17, 11), c.field) << c.keys;
    EXPECT_EQ(screen.Text(15), Padded(c.name)) << c.keys;
    const int length = static_cast<int>(c.name.size());
    // The reversed colour covers exactly the name: for an empty one, length 0 leaves the whole row
    // in 07h.
    EXPECT_EQ(screen.Attrs(15), Repeated("70", length) + Repeated("07", 80 - length)) << c.keys;
    EXPECT_EQ(TextAttr, 0x07);
  }
}

// The text is 17 characters long, so 80 copies make 1360, exactly 17 rows of 80. The cursor thus
// ends at the start of row 18, which is row 17 counted from 0, and the rows below stay blank.
TEST(WriteScreensTest, WriteStRunsOnFromRowToRow) {
  ScrtestRun run;
  run.Type("39\r");
  ASSERT_TRUE(run.Run());
  const std::string copies = Repeated("This is a test...", 80);
  for (int row = 1; row <= 17; ++row)
    EXPECT_EQ(run.screen().Text(row), copies.substr((row - 1) * 80, 80)) << row;
  for (int row = 18; row <= 25; ++row) EXPECT_EQ(run.screen().Text(row), Padded("")) << row;
  EXPECT_EQ(run.screen().pc().cursor(0).row, 17);
  EXPECT_EQ(run.screen().pc().cursor(0).column, 0);
}

// Each copy ends its row, so the line end on row 24 takes the cursor to the start of row 25, which
// stays blank.
TEST(WriteScreensTest, WriteStlnWritesOneCopyPerRow) {
  ScrtestRun run;
  run.Type("40\r");
  ASSERT_TRUE(run.Run());
  for (int row = 1; row <= 24; ++row)
    EXPECT_EQ(run.screen().Text(row), Padded("This is a test...")) << row;
  EXPECT_EQ(run.screen().Text(25), Padded(""));
  EXPECT_EQ(run.screen().pc().cursor(0).row, 24);
  EXPECT_EQ(run.screen().pc().cursor(0).column, 0);
}

}  // namespace
}  // namespace scrtest
