#include "screen_helpers.h"

namespace scrtest {

void Delay(uint16_t n) {
  const uint16_t count = static_cast<uint16_t>(n * 50);
  // A volatile counter keeps the empty loop; a wider one ends it even when count is FFFFh.
  volatile uint32_t passes = 0;
  while (passes <= count) passes = passes + 1;
}

void FormatDigits(uint16_t value, uint16_t width, char* text) {
  for (int k = width - 1; k >= 0; --k) {
    text[k] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  text[width] = '\0';
}

uint8_t UpCase(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 0x20) : c; }

}  // namespace scrtest
