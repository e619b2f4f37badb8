#include <gtest/gtest.h>
#include <zentrel/screenlib/keyboard.h>
#include <zentrel/vpc/headless.h>

#include "virtual_screen.h"

namespace zentrel::testing {
namespace {

struct KeyCase {
  uint8_t scan;
  uint8_t character;
  uint16_t code;
  const char* what;
};

TEST(ReadKeyCode, EveryRule) {
  const KeyCase cases[] = {
      {0x22, 'G', 0xCB, "G shifted"},
      {0x22, 'g', 0xEB, "g"},
      {0x22, 0, 0x22, "Alt-G: extended, its scan code"},
      {0x47, 0, 0x47, "Home"},
      {0x84, 0, 0x84, "Ctrl-PgUp"},
      {0x01, 0x1B, 1, "Esc"},
      {0x1A, 0x1B, 0x9F, "Ctrl-[ is a character"},
      {0x0E, 0x7F, 0x0E, "Ctrl-Backspace"},
      {0x0E, 0x08, 8, "Backspace"},
      {0x23, 0x08, 0x8C, "Ctrl-H is a character"},
      {0x0F, 0x09, 9, "Tab"},
      {0x1C, 0x0A, 10, "Ctrl-Enter"},
      {0x1C, 0x0D, 13, "Enter"},
      {0x32, 0x0D, 0x91, "Ctrl-M is a character"},
      {0x39, ' ', 0xA4, "space"},
      {0x2D, 0x18, 0x9C, "Ctrl-X"},
      {0x00, 0xFF, 0x183, "FFh from the numeric pad, the largest code"},
  };
  VirtualScreen screen;
  for (const KeyCase& c : cases) screen.keys().Add({c.scan, c.character});
  for (const KeyCase& c : cases) EXPECT_EQ(GetKey(), c.code) << c.what;
}

TEST(ReadKeyCode, NamedCodesAreTheCodesOfTheirKeys) {
  const KeyCase cases[] = {
      {0x01, 0x1B, ZENTREL_KEY_ESC, "Esc"},
      {0x1C, 0x0D, ZENTREL_KEY_ENTER, "Enter"},
      {0x3B, 0, ZENTREL_KEY_F1, "F1"},
      {0x71, 0, ZENTREL_KEY_ALT_F10, "Alt-F10"},
      {0x2D, 0, ZENTREL_KEY_ALT_X, "Alt-X"},
      {0x8D, 0, ZENTREL_KEY_CTRL_UP, "Ctrl-Up"},
      {0x1E, 'a', ZENTREL_KEY_OF_CHAR('a'), "a"},
      {0x2D, 0x18, ZENTREL_KEY_OF_CTRL('x'), "Ctrl-X"},
      {0x00, 0xFF, ZENTREL_KEY_LAST_CHARACTER, "FFh"},
  };
  VirtualScreen screen;
  for (const KeyCase& c : cases) screen.keys().Add({c.scan, c.character});
  for (const KeyCase& c : cases) EXPECT_EQ(GetKey(), c.code) << c.what;
}

// Every code a key can have comes back from GetKey as queued; codes of no key are refused.
TEST(ZentrelQueueKey, EveryKeyCodeComesBackAsQueued) {
  VirtualScreen screen;
  for (uint16_t code = 1; code <= ZENTREL_KEY_LAST_CHARACTER; ++code) {
    ASSERT_EQ(ZentrelQueueKey(code), 1) << code;
    EXPECT_EQ(GetKey(), code);
  }
  const uint16_t no_keys[] = {0, ZENTREL_KEY_LAST_CHARACTER + 1, ZENTREL_KEY_END_OF_INPUT};
  for (uint16_t code : no_keys) EXPECT_EQ(ZentrelQueueKey(code), 0) << code;
  EXPECT_TRUE(screen.pc().keyboard().empty());
}

TEST(ReadKeyCode, EndOfInputIsACodeUntilKeysComeAgain) {
  VirtualScreen screen;
  screen.keys().Add({0x1E, 'a'});
  EXPECT_EQ(GetKey(), ZENTREL_KEY_OF_CHAR('a'));
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(ReadKeyCode(), ZENTREL_KEY_END_OF_INPUT);
    EXPECT_EQ(ZentrelInputEnded(), 1);
  }
  EXPECT_THROW(GetKeyOrThrow(), EndOfInput);
  ZentrelQueueKey(ZENTREL_KEY_F1);
  EXPECT_EQ(GetKeyOrThrow(), ZENTREL_KEY_F1);
  EXPECT_EQ(ZentrelInputEnded(), 0);
}

TEST(GetTime, StoresEachValueWidened) {
  VirtualScreen screen;
  screen.pc().set_time_source([] { return TimeOfDay{13, 5, 9, 47}; });
  uint16_t h = 0xFFFF, m = 0xFFFF, s = 0xFFFF, hs = 0xFFFF;
  GetTime(&h, &m, &s, &hs);
  EXPECT_EQ(h, 13);
  EXPECT_EQ(m, 5);
  EXPECT_EQ(s, 9);
  EXPECT_EQ(hs, 47);
}

}  // namespace
}  // namespace zentrel::testing
