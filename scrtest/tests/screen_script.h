// Test helper: scrtest run in-process on a headless virtual PC from a script of keys. A run
// stops where the script ends, so a script that leaves out a screen's last key shows that
// screen as it stands at its last key wait.
#pragma once

#include <gtest/gtest.h>
#include <zentrel/vpc/keyboard.h>

#include <string>
#include <string_view>

#include "scrtest.h"
#include "scrtest_fixture.h"

namespace scrtest::testing {

// Extended keys: character 0 and the scan code.
inline constexpr zentrel::vpc::KeyPair kF10{0x44, 0};

// The BIOS pair of an ASCII key on a US keyboard: Enter "\r", Esc "\x1b", Tab "\t", Backspace
// "\b"; any other character with the scan code of its key.
inline zentrel::vpc::KeyPair KeyOf(char c) {
  switch (c) {
    case '\r':
      return {0x1C, 0x0D};
    case '\x1b':
      return {0x01, 0x1B};
    case '\t':
      return {0x0F, 0x09};
    case '\b':
      return {0x0E, 0x08};
    case ' ':
      return {0x39, ' '};
    default:
      break;
  }
  static constexpr std::string_view kRows[] = {"1234567890-=", "qwertyuiop", "asdfghjkl",
                                               "zxcvbnm"};
  static constexpr uint8_t kFirstScan[] = {0x02, 0x10, 0x1E, 0x2C};
  const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c;
  for (int r = 0; r < 4; ++r) {
    const size_t at = kRows[r].find(lower);
    if (at != std::string_view::npos)
      return {static_cast<uint8_t>(kFirstScan[r] + at), static_cast<uint8_t>(c)};
  }
  return {0, static_cast<uint8_t>(c)};  // no key of its own: as typed on the numeric pad
}

class ScrtestRun {
 public:
  explicit ScrtestRun(zentrel::vpc::AdapterKind adapter = zentrel::vpc::AdapterKind::kColour,
                      uint8_t mode = 3)
      : screen_(adapter, mode) {}

  // Keys typed as text (see KeyOf).
  ScrtestRun& Type(std::string_view text) {
    for (char c : text) screen_.keys().Add(KeyOf(c));
    return *this;
  }
  ScrtestRun& Press(zentrel::vpc::KeyPair key, int times = 1) {
    for (int i = 0; i < times; ++i) screen_.keys().Add(key);
    return *this;
  }
  // Keys for key waits whose key does not matter.
  ScrtestRun& AnyKeys(int count) { return Press(KeyOf(' '), count); }

  // Runs scrtest until the script ends. Returns false when the program quit instead.
  bool Run() {
    try {
      RunScrtest(screen_.pc());
    } catch (const zentrel::vpc::EndOfInput&) {
      return true;
    }
    return false;
  }

  VirtualScreen& screen() { return screen_; }

  // The page at VideoSeg, all rows in a row, so a text that wraps is still found whole.
  std::string PageText() {
    std::string text;
    for (int row = 1; row <= 25; ++row) text += screen_.Text(row);
    return text;
  }

  // Row `row` (1-based) as shown: in a graphics mode, the console's text.
  std::string ShownText(int row) {
    return zentrel::testing::RowText(screen_.pc().ShownCells(), screen_.pc().mode_info().columns,
                                     row);
  }

  // Whether the menu is on the screen, waiting for a selection.
  bool AtMenu() { return screen_.Text(20).starts_with("Enter selection to test ==> "); }

 private:
  VirtualScreen screen_;
};

}  // namespace scrtest::testing
