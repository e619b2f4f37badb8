// Keyboard and clock. Every key is one 16-bit key code: an extended key (BIOS character 0) is its
// scan code; Esc 1, Ctrl-Backspace 0Eh, Backspace 8, Tab 9, Ctrl-Enter 10 and Enter 13 are their
// special codes; any other key is its character + 84h (so Ctrl-H is 8Ch, 'A' is C5h, FFh is 183h).
// Codes of 85h and above are characters, smaller ones special keys; no code reaches 999.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Waits for a key and returns its key code.
uint16_t ReadKeyCode(void);

// ReadKeyCode's code; the line editor and applications read every key through it.
uint16_t GetKey(void);

// Stores the DOS time of day: hours 0 to 23, minutes, seconds, hundredths of a second.
void GetTime(uint16_t* hours, uint16_t* minutes, uint16_t* seconds, uint16_t* hundredths);

#ifdef __cplusplus
}
#endif
