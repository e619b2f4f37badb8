// Cursor, window, clearing and framing. Positions are absolute screen positions, 1-based, and
// only the low byte of each argument counts. The cursor routines address the cursor of page
// VideoPage. Only FrameWin writes video memory itself and so does nothing in a graphics mode;
// the others leave the work to the BIOS and act in every mode.
//
// A coordinate of 0 becomes 255 after the 8-bit decrement and is passed on as such: the BIOS
// keeps a cursor placed there (off the screen); as a window's left or top it reverses the window,
// as its right or bottom it reaches far past the screen's edge (see FrameWin).
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Places the cursor at `column`, `row`. A place off the screen is kept as given (nothing is
// drawn there) and reported back by WhereXAbs and WhereYAbs.
void GotoxyAbs(uint16_t column, uint16_t row);

// The cursor's column and row, 1-based, as the BIOS reports them. A cursor placed at 0 (byte
// 255) reads back as 256, whose low byte GotoxyAbs takes as the same place.
uint16_t WhereXAbs(void);
uint16_t WhereYAbs(void);

// CursorSize as last set through the library (start scan line high byte, end line low byte);
// the BIOS is not asked, so a shape set by other means is not seen.
uint16_t GetCursorSize(void);

// Sets the cursor shape from the end (bottom) and start (top) scan lines, in that order, and
// stores it in CursorSize: SetCursorSize(GetCursorSize() & 0xFF, GetCursorSize() >> 8) restores a
// saved shape. A start line with bit 5 set (20h) hides the cursor.
void SetCursorSize(uint16_t end_line, uint16_t start_line);

// Makes the rectangle the current window (WinUpperLeft, WinLowerRight); each corner byte is the
// coordinate less one, in 8 bits. Nothing on the screen changes.
void SetWin(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom);

// Blanks the rectangle (corners included) to spaces in `attribute` with the BIOS scroll service.
// The window and the cursor stay. On the virtual PC a right or bottom edge beyond the screen
// (also one of 0) is taken as its last column or row, and a rectangle whose corners are then in
// the wrong order (also a left or top of 0) is left alone.
void ClrWin(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t attribute);

// Frames the current window in `attribute`: the four corner characters, `horizontal` along the
// top and bottom rows, `vertical` down the side columns; the cells inside are not touched. Then
// the window shrinks by one cell on every side, so repeated calls nest frames. A window of two
// columns gets corners and no horizontal characters (two rows: no vertical ones).
// A window under two columns or two rows, or with its corners in the wrong order (as a
// coordinate of 0 gives, or the interior left by framing a window of two or three columns or
// rows), is left as it is and nothing is drawn. A window reaching past the screen's edge draws
// where its cell offsets fall: past the last column on the next row, past the last row in the
// memory behind the page, never outside the video buffer.
void FrameWin(uint16_t upper_left, uint16_t upper_right, uint16_t lower_left, uint16_t lower_right,
              uint16_t horizontal, uint16_t vertical, uint16_t attribute);

#ifdef __cplusplus
}
#endif
