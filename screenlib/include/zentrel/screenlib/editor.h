// The line editor EditSt: one line of text edited in a field on one screen row, shown through a
// window of cells that scrolls sideways with the cursor.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Lets the user edit the NUL-terminated text in `buffer` and returns the final 1-based cursor
// position (also stored through `position`). Keys are read with GetKey; the BIOS cursor of page
// VideoPage is placed on the cursor's cell before each key and stays there afterwards. Only the
// character bytes of the window are written: the attributes stay as the caller left them. In a
// graphics mode it returns *position at once and touches nothing (no key, buffer or word).
//
// row, left, right: the window, 1-based, both ends included. A right column beyond the screen is
//   taken as the row's last column; right < left makes left = right.
// length: the field length F: clipped to 255, then raised to the window's width W when smaller.
//   Positions after the text show `fill` (low byte), also those past the field's end.
// case_conversion: 2 types a to z as A to Z; 3 types A to Z as a to z; other values: no change.
//   The converted code is what the key word, the key set and the character set see.
// autoexit: non-zero: a character typed into the last position that leaves the field full ends
//   editing, with the position F + 1.
// tone_divisor, tone_length: the error tone of a refused key: speaker timer divisor (larger is
//   lower) and 10 x tone_length passes of an empty delay loop.
// accepted, exit_keys: 32-byte bit sets (arrays of any byte type); value k is bit 80h >> (k % 8)
//   of byte k / 8. `accepted` holds the characters that may be typed (20h and up), `exit_keys`
//   the key codes up to FFh that end editing; exit keys are tested before any key acts, so they
//   override the keys below.
// position: in, the 1-based starting position: 0 counts as 1; beyond the text it is the place
//   just after the text (at most F); beyond the window, the view scrolls so the cursor shows at
//   the window's right edge. Out, the final position.
// key: out, the code of the key that ended editing (it holds each key read as editing goes on).
// buffer: in, the text; a text longer than F is cut to F characters. Out, the edited text: its
//   first F bytes zeroed, then the text and its NUL. Left unchanged when Esc (code 1) ended
//   editing. Must hold F + 1 bytes (after clipping and raising F); nothing beyond is touched.
//
// Keys: characters type at the cursor (InsertMode 1 inserts and is refused in a full field,
// 0 overwrites); Backspace and Del delete before and at the cursor; Left, Right, Home, End move;
// Tab and Ctrl-Right move 5 right, Ctrl-Left 5 left; Ctrl-X clears from the cursor to the end; Esc
// empties the field, and on an empty field ends editing; Ins switches InsertMode and the cursor's
// start line (end line - 4 for insert, - 1 for overwrite; CursorSize keeps it after the call).
// Any other key, and a move past either end, is refused: it sounds the tone and changes nothing.
uint16_t EditSt(uint16_t row, uint16_t left, uint16_t right, uint16_t length,
                uint16_t case_conversion, uint16_t fill, uint16_t autoexit, uint16_t tone_divisor,
                uint16_t tone_length, const void* accepted, const void* exit_keys,
                uint16_t* position, uint16_t* key, char* buffer);

#ifdef __cplusplus
}
#endif
