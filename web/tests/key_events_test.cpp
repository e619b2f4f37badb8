#include "key_events.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace zentrel::web::detail {
namespace {

enum : int { kShift = 1, kCtrl = 2, kAlt = 4, kCaps = 8 };

struct KeyCase {
  const char* code;
  const char* key;
  int modifiers;
  std::optional<uint16_t> pair;  // scan << 8 | character; nothing where the PC gives no key
};

std::optional<uint16_t> PairFor(const KeyCase& c) {
  const KeyEvent event{c.code,
                       c.key,
                       (c.modifiers & kShift) != 0,
                       (c.modifiers & kCtrl) != 0,
                       (c.modifiers & kAlt) != 0,
                       (c.modifiers & kCaps) != 0};
  const std::optional<KeyPair> pair = PairOfKeyEvent(event);
  if (!pair) return std::nullopt;
  return static_cast<uint16_t>(pair->scan << 8 | pair->character);
}

TEST(KeyEvents, KeysReachThePcAsTheirBiosPairs) {
  const KeyCase cases[] = {
      // Letters by their place, whatever the layout types; Caps Lock turns Shift over.
      {"KeyA", "a", 0, 0x1E61},
      {"KeyA", "A", kShift, 0x1E41},
      {"KeyA", "A", kCaps, 0x1E41},
      {"KeyA", "a", kCaps | kShift, 0x1E61},
      {"KeyQ", "a", 0, 0x1071},  // an AZERTY keyboard's A is the PC's Q
      {"KeyA", "a", kCtrl, 0x1E01},
      {"KeyA", "a", kAlt, 0x1E00},
      {"Digit1", "!", kShift, 0x0221},
      {"Digit2", "2", kCtrl, 0x0300},
      {"Digit1", "1", kCtrl, std::nullopt},
      {"Semicolon", ":", kShift, 0x273A},
      {"Space", " ", 0, 0x3920},
      // The keys of their own, with their modifiers.
      {"Escape", "Escape", 0, 0x011B},
      {"Enter", "Enter", 0, 0x1C0D},
      {"Enter", "Enter", kCtrl, 0x1C0A},
      {"Tab", "Tab", kShift, 0x0F00},
      {"Backspace", "Backspace", 0, 0x0E08},
      {"F1", "F1", 0, 0x3B00},
      {"F10", "F10", kAlt, 0x7100},
      {"F11", "F11", 0, 0x8500},
      {"ArrowUp", "ArrowUp", kCtrl, 0x8D00},
      {"Delete", "Delete", kAlt, 0xA300},
      {"Home", "Home", 0, 0x4700},
      // The keypad: digits with Num Lock on, the editing keys with it off.
      {"Numpad7", "7", 0, 0x4737},
      {"Numpad7", "Home", 0, 0x4700},
      {"Numpad5", "Clear", 0, 0x4C00},
      {"NumpadDecimal", ".", 0, 0x532E},
      {"NumpadDecimal", "Delete", 0, 0x5300},
      {"NumpadEnter", "Enter", 0, 0x1C0D},
      {"NumpadDivide", "/", kCtrl, 0x9500},
      {"NumpadAdd", "+", 0, 0x4E2B},
      // Characters beyond ASCII as their code page 437 byte; those the PC lacks give nothing.
      {"Digit2", "é", 0, 0x0082},
      {"KeyS", "ß", 0, 0x00E1},
      {"KeyE", "€", 0, std::nullopt},
      // A key without a place types its character; keys the PC lacks give nothing.
      {"", "a", 0, 0x1E61},
      {"", "?", 0, 0x353F},
      {"ShiftLeft", "Shift", kShift, std::nullopt},
      {"MetaLeft", "Meta", kAlt, std::nullopt},
      {"AudioVolumeUp", "AudioVolumeUp", 0, std::nullopt},
      {"", "", 0, std::nullopt},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(PairFor(c), c.pair) << c.code << " " << c.key << " modifiers " << c.modifiers;
  }
}

std::string PairsAsText(std::string_view utf8, size_t limit = 100) {
  std::string out;
  for (const KeyPair& pair : PairsOfText(utf8, limit)) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X ", pair.scan, pair.character);
    out += text;
  }
  return out;
}

TEST(KeyEvents, PastedTextIsTypedKeyByKey) {
  EXPECT_EQ(PairsAsText("aB1!"), "1E61 3042 0231 0221 ");
  EXPECT_EQ(PairsAsText("x\r\ny\n"), "2D78 1C0D 1579 1C0D ");  // CR LF is one Enter
  EXPECT_EQ(PairsAsText("é€░"), "0082 00B0 ");                 // the euro sign has no byte
  EXPECT_EQ(PairsAsText("\x01\x1b"
                        "a\xff\xc3"),
            "1E61 ");  // control bytes, broken UTF-8
  EXPECT_EQ(PairsAsText("abcdef", 3), "1E61 3062 2E63 ");
}

}  // namespace
}  // namespace zentrel::web::detail
