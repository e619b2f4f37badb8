// String output: texts written straight into video memory, a character and an attribute per cell.
//
// A text is NUL-terminated and at most 255 characters are written: the search for the NUL looks
// at no more than 256 bytes, and a text with none among them is written as its first 255 bytes.
// Every byte is a character of code page 437 and shows as its glyph (CR, LF, tab and bell have no
// control meaning); ZentrelCp437FromUtf8 (cp437_from_utf8.h) converts UTF-8 text. A text that
// passes the last column goes on at column 1 of the next row; the window is not consulted. A text
// that runs past the page's last cell goes on into the memory behind the page (the next page on the
// colour adapter); whatever would fall outside the 64 KiB video buffer is dropped.
//
// ColorMsg, WriteSt and WriteStln do nothing in a graphics mode (VideoMode 4 or more and not 7).
// ZentrelTeletype instead writes through the BIOS, as console output does.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Writes `text` from `column`, `row` (1-based; low bytes) in `attribute` (low byte). The cursor
// does not move. A column or row of 0 becomes 255 after the 8-bit decrement, so the text lands
// that many cells or rows further on in video memory, usually off the page.
void ColorMsg(uint16_t column, uint16_t row, uint16_t attribute, const char* text);

// Writes `text` at the BIOS cursor of page VideoPage in TextAttr, then places the cursor behind
// it: the text's length on from the cursor column, row by row of VideoCols cells. Nothing
// scrolls; past the last row the cursor is simply placed below the screen (row 26 and on), and a
// text written from there lands behind the page.
void WriteSt(const char* text);

// As WriteSt, then the cursor goes to column 1 of the row after the one the text ended on (an
// empty text moves it to the next row; an exactly filled row leaves one empty row).
void WriteStln(const char* text);

// Writes `text` (at most 255 characters, as above) through the video BIOS's teletype output at
// the BIOS cursor of the shown page: CR goes to column 1, LF to the next row, BS one column
// back, BEL sounds the speaker's beep; any other byte is written as a character, the attribute
// left as it was, and the cursor moves on, wrapping at the row's end. At the bottom the screen
// scrolls up a row. It works in every mode.
void ZentrelTeletype(const char* text);

// The reverse of `attribute` (low byte): foreground and background colours swap, intensity (bit
// 3) and blink (bit 7) stay. 07h gives 70h, 1Fh gives 79h, 8Fh gives F8h. Changes nothing.
uint16_t RvsAttr(uint16_t attribute);

#ifdef __cplusplus
}
#endif
