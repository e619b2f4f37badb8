/*
 * Checks how keystrokes become 16-bit key codes, how waiting, looking and timed reads share one
 * keyboard, and how the time of day is stored. Keys arrive as scan code and character pairs, as
 * ready codes through ZentrelQueueKey, or from a scripted source that delivers one key after a set
 * number of empty polls. The end of input is a lasting state: reads go on reporting it until a key
 * is queued.
 */
#include <gtest/gtest.h>
#include <zentrel/screenlib/keyboard.h>
#include <zentrel/vpc/pc_clock.h>

#include <optional>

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
  // Extended keys, with character 0, give their scan code. Ordinary characters give character +
  // 84h, so 'G' is 47h + 84h = CBh. Esc, Tab, Enter and Backspace have small codes of their own;
  // the scan code tells Esc from Ctrl-[ and Backspace from Ctrl-H, which send the same characters.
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
    // Stops at the first refusal, because the GetKey after it would have no queued key to return.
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
  // Two rounds show that reading the end does not use it up.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(ReadKeyCode(), ZENTREL_KEY_END_OF_INPUT);
    EXPECT_EQ(ZentrelInputEnded(), 1);
  }
  EXPECT_THROW(GetKeyOrThrow(), EndOfInput);
  ZentrelQueueKey(ZENTREL_KEY_F1);
  EXPECT_EQ(GetKeyOrThrow(), ZENTREL_KEY_F1);
  EXPECT_EQ(ZentrelInputEnded(), 0);
}

// A typist who presses `key` after `polls` polls that find nothing, and then stops for good.
class Typist : public zentrel::vpc::KeySource {
 public:
  Typist(KeyPair key, int polls) : key_(key), polls_(polls) {}
  // Drops the empty polls still due, so a blocking read gets the key at once, or nothing if it was
  // typed before.
  std::optional<KeyPair> NextKey() override {
    polls_ = 0;
    return Poll({}).key;
  }
  // The true in the first return marks the end, while an empty result means only that no key has
  // come yet. The patience is ignored, so no real time passes here.
  Polled Poll(std::chrono::milliseconds /*patience*/) override {
    if (typed_) return {std::nullopt, true};
    if (polls_-- > 0) return {};
    typed_ = true;
    return {key_};
  }

 private:
  KeyPair key_;
  int polls_;
  bool typed_ = false;
};

TEST(KeyPressed, LooksWithoutWaitingOrTakingTheKey) {
  VirtualScreen screen;
  Typist typist({0x1E, 'a'}, 2);
  screen.pc().keyboard().set_source(&typist);
  EXPECT_EQ(KeyPressed(), 0);
  EXPECT_EQ(KeyPressed(), 0);
  EXPECT_EQ(ZentrelInputEnded(), 0);
  // The third look takes the key from the typist, who gives it only once, so the keyboard has to
  // hold it for the next look and for GetKey.
  EXPECT_EQ(KeyPressed(), 1);
  EXPECT_EQ(KeyPressed(), 1);  // still there
  EXPECT_EQ(GetKey(), ZENTREL_KEY_OF_CHAR('a'));
  // At the end a key "waits": the key wait a polling loop goes on to makes it see the end.
  EXPECT_EQ(KeyPressed(), 1);
  EXPECT_EQ(ZentrelInputEnded(), 1);
  EXPECT_EQ(GetKey(), ZENTREL_KEY_END_OF_INPUT);
  ZentrelQueueKey(ZENTREL_KEY_F1);
  EXPECT_EQ(KeyPressed(), 1);
  EXPECT_EQ(ZentrelInputEnded(), 0);
}

TEST(GetKeyWithin, AKeyWithinTheLimitOrNone) {
  const struct {
    const char* what;
    uint16_t limit;
    int looks;  // before the key comes
    TimeOfDay start;
    uint16_t code;
  } cases[] = {
      {"limit 0, a key waits", 0, 0, {10, 0, 0, 0}, ZENTREL_KEY_OF_CHAR('a')},
      {"limit 0 only looks", 0, 1, {10, 0, 0, 0}, ZENTREL_KEY_NONE},
      {"the key comes in time", 50, 10, {10, 0, 0, 0}, ZENTREL_KEY_OF_CHAR('a')},
      {"the key comes too late", 5, 100, {10, 0, 0, 0}, ZENTREL_KEY_NONE},
      {"the longest limit", 0xFFFF, 5000, {10, 0, 0, 0}, ZENTREL_KEY_OF_CHAR('a')},
      {"across midnight", 10, 100, {23, 59, 59, 95}, ZENTREL_KEY_NONE},
  };
  // Each case sets empty looks against a limit on a simulated clock: 10 looks fit into 50, while
  // 100 outlast 5. The last one starts 5 hundredths before midnight, where the time of day drops
  // to zero, so subtracting the start from the current time is not enough.
  for (const auto& c : cases) {
    VirtualScreen screen;
    Typist typist({0x1E, 'a'}, c.looks);
    screen.pc().keyboard().set_source(&typist);
    screen.pc().set_time_source(zentrel::vpc::SteppingClock(c.start, 1));
    EXPECT_EQ(GetKeyWithin(c.limit), c.code) << c.what;
    EXPECT_EQ(ZentrelInputEnded(), 0) << c.what;
    // A key that came too late is the next key wait's.
    if (c.code == ZENTREL_KEY_NONE) {
      EXPECT_EQ(GetKey(), ZENTREL_KEY_OF_CHAR('a')) << c.what;
    }
  }
  // With no key queued and no typist, the end is reported instead of ZENTREL_KEY_NONE, so a caller
  // can tell it from a time-out.
  VirtualScreen ended;
  EXPECT_EQ(GetKeyWithin(100), ZENTREL_KEY_END_OF_INPUT);
  EXPECT_EQ(ZentrelInputEnded(), 1);
}

TEST(GetTime, StoresEachValueWidened) {
  VirtualScreen screen;
  screen.pc().set_time_source([] { return TimeOfDay{13, 5, 9, 47}; });
  // Starting at FFFFh exposes a store of the low byte alone: hour 13 would then read FF0Dh.
  uint16_t h = 0xFFFF, m = 0xFFFF, s = 0xFFFF, hs = 0xFFFF;
  GetTime(&h, &m, &s, &hs);
  EXPECT_EQ(h, 13);
  EXPECT_EQ(m, 5);
  EXPECT_EQ(s, 9);
  EXPECT_EQ(hs, 47);
}

}  // namespace
}  // namespace zentrel::testing
