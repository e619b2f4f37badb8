/*
 * Tests the console's writing and its number input against a virtual PC, from scripted keys to the
 * text and cursor on the screen. Each test queues its keys first, then calls ReadNumber, which
 * takes them until a line gives a result or the keys run out.
 */
#include <gtest/gtest.h>
#include <zentrel/testing/text.h>
#include <zentrel/vpc/dos_console.h>
#include <zentrel/vpc/virtual_pc.h>

#include <optional>
#include <string>
#include <string_view>

namespace zentrel::vpc {
namespace {

constexpr KeyPair kEnter = {0x1C, 0x0D};
constexpr KeyPair kBackspace = {0x0E, 0x08};

// A colour PC in mode 3 whose keyboard types the given keys, then ends.
class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() { pc_.keyboard().set_source(&keys_); }

  void Type(std::string_view text) {
    // Typed characters share one scan code; only Enter gets its own pair.
    for (char c : text) keys_.Add(c == '\r' ? kEnter : KeyPair{0x02, static_cast<uint8_t>(c)});
  }
  std::string Row(int row, int width = 12) {
    // Rows count from 0 in these tests and from 1 in RowText.
    return zentrel::testing::RowText(pc_.ShownCells(), 80, row + 1).substr(0, width);
  }
  void ExpectCursor(uint8_t row, uint8_t column) {
    EXPECT_EQ(pc_.cursor(0).row, row);
    EXPECT_EQ(pc_.cursor(0).column, column);
  }

  VirtualPc pc_;
  ScriptedKeys keys_;
  // Declared after pc_, which it is built on.
  DosConsole console_{pc_};
};

TEST_F(ConsoleTest, WriteGoesThroughTeletypeWithNewlineAsCrLf) {
  pc_.SetCursorPlace(0, {3, 5});
  console_.Write("ab\ncd");
  EXPECT_EQ(Row(3), "     ab     ");
  EXPECT_EQ(Row(4), "cd          ");
  ExpectCursor(4, 2);
}

TEST_F(ConsoleTest, EchoBackspaceAndEnter) {
  pc_.SetCursorPlace(0, {19, 28});
  Type("12");
  keys_.Add(kBackspace);
  Type("3\r");
  EXPECT_EQ(console_.ReadNumber(), 13);
  // The 2 is rubbed out and the 3 takes its column, 29.
  EXPECT_EQ(Row(19, 32), std::string(28, ' ') + "13  ");
  ExpectCursor(20, 0);
}

TEST_F(ConsoleTest, BackspaceAtTheLineStartAndExtendedKeysDoNothing) {
  pc_.SetCursorPlace(0, {0, 4});
  keys_.Add(kBackspace);
  keys_.Add({0x48, 0x00});  // Up
  Type("7\r");
  EXPECT_EQ(console_.ReadNumber(), 7);
  EXPECT_EQ(Row(0), "    7       ");
}

TEST_F(ConsoleTest, ConvertsAsTheCLibraryDoes) {
  struct Case {
    std::string_view typed;
    bool unsigned_conversion;
    std::optional<long> value;
  };
  // Leading blanks and a sign are accepted, and text after the number is ignored. The last case
  // enters two blank lines before its 8.
  const Case cases[] = {
      {"42\r", false, 42},  {"  -7xyz\r", false, -7}, {"+12\r", false, 12}, {"5 9\r", false, 5},
      {"abc\r", false, {}}, {"-\r", false, {}},       {"x1\r", false, {}},  {"41\r", true, 41},
      {"abc\r", true, {}},  {"\r  \r8\r", false, 8},
  };
  for (const Case& c : cases) {
    Type(c.typed);
    EXPECT_EQ(console_.ReadNumber(c.unsigned_conversion), c.value) << c.typed;
    EXPECT_EQ(keys_.left(), 0u) << c.typed << ": the whole line is taken";
  }
}

TEST_F(ConsoleTest, UnsignedConversionOfANegativeNumberWraps) {
  Type("-5\r");
  const std::optional<long> value = console_.ReadNumber(true);
  ASSERT_TRUE(value.has_value());
  // In 16 bits, -5 is 65536 - 5 = 65531.
  EXPECT_EQ(static_cast<uint16_t>(*value), 65531);
}

TEST_F(ConsoleTest, ANonNumberLineIsDroppedAndTheNextLineRead) {
  Type("abc\r7\r");
  EXPECT_EQ(console_.ReadNumber(), std::nullopt);
  // The 7 and its Enter are still queued.
  EXPECT_EQ(keys_.left(), 2u);
  EXPECT_EQ(console_.ReadNumber(), 7);
  EXPECT_EQ(Row(0, 4), "abc ");
  EXPECT_EQ(Row(1, 4), "7   ");
  ExpectCursor(2, 0);
}

TEST_F(ConsoleTest, BlankLinesAreSkippedOnTheScreenToo) {
  Type("\r\r9\r");
  EXPECT_EQ(console_.ReadNumber(), 9);
  EXPECT_EQ(Row(2, 2), "9 ");
  // Two blank lines and the 9's own Enter move the cursor down three rows.
  ExpectCursor(3, 0);
}

TEST_F(ConsoleTest, AFullLineBeepsInsteadOfTakingMore) {
  Type(std::string(130, '1') + "\r");
  EXPECT_TRUE(console_.ReadNumber().has_value());
  // The line holds 127 characters, so 3 of the 130 are refused with a beep each.
  EXPECT_EQ(pc_.speaker().tones_started(), 3u);
  // 127 characters from column 0: one full row and 47 of the next.
  EXPECT_EQ(Row(1, 48), std::string(47, '1') + " ");
  ExpectCursor(2, 0);
}

TEST_F(ConsoleTest, EndOfInputPassesThrough) {
  // Without an Enter the read runs into the end of the keys.
  Type("12");
  EXPECT_THROW(console_.ReadNumber(), EndOfInput);
}

}  // namespace
}  // namespace zentrel::vpc
