// Keyboard and clock. Every key is one 16-bit key code: an extended key (BIOS character 0) is its
// scan code; Esc 1, Ctrl-Backspace 0Eh, Backspace 8, Tab 9, Ctrl-Enter 10 and Enter 13 are their
// special codes; any other key is its character + 84h (so Ctrl-H is 8Ch, 'A' is C5h, FFh is 183h).
// Codes of 85h and above are characters, smaller ones special keys; no key's code reaches 999.
// key_codes.h names them.
//
// End of input (no keys left on the headless virtual PC, the terminal closed) is a value, never
// an exception: a key wait then returns ZENTREL_KEY_END_OF_INPUT (999) at once, every time,
// KeyPressed says a key waits, and ZentrelInputEnded says so. Keys queued afterwards
// (ZentrelQueueKey) are read again as usual. A program that still asks for keys half a second
// after it was first told that input had ended never checks: on the virtual PC it is ended then,
// with the status its run would return (0 headless; in the terminal, after the terminal has
// been restored, what the terminal entry would have returned).
#pragma once

#include <stdint.h>
#include <zentrel/screenlib/key_codes.h>

#ifdef __cplusplus
extern "C" {
#endif

// Waits for a key and returns its key code; ZENTREL_KEY_END_OF_INPUT once input has ended.
uint16_t ReadKeyCode(void);

// ReadKeyCode's code; the line editor and applications read every key through it.
uint16_t GetKey(void);

// 1 when a key waits, 0 when none does; never waits and leaves the key for the next key wait
// (the keyboard BIOS's check). At the end of input it returns 1, so that the key wait that
// follows returns ZENTREL_KEY_END_OF_INPUT, and ZentrelInputEnded says so. A program may poll it
// in a loop: on the terminal a check that finds nothing rests briefly.
uint16_t KeyPressed(void);

// GetKey with a limit: the code of a key that waits or comes within `hundredths` hundredths of a
// second by the DOS clock (GetTime), else ZENTREL_KEY_NONE. A limit of 0 only checks. Returns
// ZENTREL_KEY_END_OF_INPUT once input has ended.
uint16_t GetKeyWithin(uint16_t hundredths);

// Non-zero when the last key wait or KeyPressed found that input had ended; 0 before any and
// after one that got or saw a key or found none waiting.
int ZentrelInputEnded(void);

// Queues the key whose key code is `key_code` (key_codes.h) on the keyboard of the virtual PC
// the library draws on, behind any keys already waiting; GetKey then returns that code. Returns
// 1, or 0 and queues nothing when the code is no key's (0, or above ZENTREL_KEY_LAST_CHARACTER)
// or the PC services the library draws on take no stored keys. A code that a character and an
// extended key share (85h to FFh) is queued as the character. Keys queued after the end of input
// are read as usual.
int ZentrelQueueKey(uint16_t key_code);

// Stores the DOS time of day: hours 0 to 23, minutes, seconds, hundredths of a second.
void GetTime(uint16_t* hours, uint16_t* minutes, uint16_t* seconds, uint16_t* hundredths);

#ifdef __cplusplus
}

#include <zentrel/screenlib/pc_services.h>  // EndOfInput

namespace zentrel {

// GetKey for C++ programs that would rather unwind to their main routine at the end of input:
// the key's code, or EndOfInput thrown where GetKey returns ZENTREL_KEY_END_OF_INPUT.
uint16_t GetKeyOrThrow();

}  // namespace zentrel
#endif
