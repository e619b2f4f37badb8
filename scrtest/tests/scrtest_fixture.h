// scrtest run in-process: keys typed as BIOS pairs and a clock that tests can predict.
#pragma once

#include <zentrel/vpc/pc_clock.h>

#include <string>
#include <string_view>

#include "virtual_screen.h"

namespace scrtest::testing {

using zentrel::testing::Repeated;
using zentrel::testing::VirtualScreen;

inline constexpr zentrel::KeyPair kEnter = {0x1C, 0x0D};
inline constexpr zentrel::KeyPair kSpace = {0x39, ' '};

// Types `text`, with '\r' as the Enter key.
inline void Type(VirtualScreen& screen, std::string_view text) {
  for (char c : text) {
    screen.keys().Add(c == '\r' ? kEnter : zentrel::KeyPair{0x02, static_cast<uint8_t>(c)});
  }
}

inline void PressKeys(VirtualScreen& screen, int count) {
  for (int i = 0; i < count; ++i) screen.keys().Add(kSpace);
}

// Every reading of the clock is one hundredth of a second after the one before, so every timed
// call measures exactly 1.
inline void UseSteppingClock(VirtualScreen& screen) {
  screen.pc().set_time_source(zentrel::vpc::SteppingClock({12, 0, 0, 0}, 1));
}

// `text` from column 1, filled with blanks to 80 columns.
inline std::string Padded(std::string_view text) {
  std::string row(text);
  row.resize(80, ' ');
  return row;
}

}  // namespace scrtest::testing
