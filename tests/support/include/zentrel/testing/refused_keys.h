// A line editor of five cells at the top left that takes no key, so that every key sounds its
// error tone of `divisor` and `length`; F10 ends it.
#pragma once

#include <zentrel/screenlib/screenlib.h>

#include <cstdint>

namespace zentrel::testing {

inline void EditRefusingEveryKey(uint16_t divisor, uint16_t length) {
  const uint8_t accepted[32] = {};
  uint8_t exit_keys[32] = {};
  exit_keys[ZENTREL_KEY_F10 / 8] = static_cast<uint8_t>(0x80 >> (ZENTREL_KEY_F10 % 8));
  char text[8] = "";
  uint16_t position = 1;
  uint16_t key = 0;
  EditSt(1, 1, 5, 5, 0, ' ', 0, divisor, length, accepted, exit_keys, &position, &key, text);
}

}  // namespace zentrel::testing
