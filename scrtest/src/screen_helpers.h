// Small routines and program data of the video state, cursor and text entry screens.
#pragma once

#include <cstdint>

namespace scrtest {

// A busy pause of n × 50 + 1 empty passes (the product taken in 16 bits), the short wait
// between the pages of the attribute screen.
void Delay(uint16_t n);

// Writes exactly `width` decimal digits of `value` into `text`, zero-padded on the left and
// keeping only the last `width` digits of a longer value, then a NUL. Pre: `text` holds
// width + 1 bytes.
void FormatDigits(uint16_t value, uint16_t width, char* text);

// 'a' to 'z' become capitals; every other value is returned unchanged.
uint8_t UpCase(uint8_t c);

// The line editor's sets for the text entry screens, 32 bytes each, bit 80h >> (c mod 8) of
// byte c / 8 standing for code c: characters 32 to 255 may be typed; Tab, Ctrl-Enter, Enter,
// Shift-Tab, F1, F2, F8 to F10, the cursor block keys, Alt-F10 and the Ctrl cursor keys end
// editing.
extern const uint8_t EditAllowedChars[32];
extern const uint8_t EditExitKeys[32];

}  // namespace scrtest
