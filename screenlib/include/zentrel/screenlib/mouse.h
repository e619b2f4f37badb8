// The mouse driver's functions (interrupt 33h). Positions are in the driver's virtual screen of
// 640 x 200: in text modes a cell is 8 x 8 in 80 columns and 16 x 8 in 40, so 0-based column c
// and row r are x = c * 8 (or c * 16) and y = r * 8. Buttons are bit 0 left, bit 1 right, bit 2
// middle; a button number is 0 left, 1 right, 2 middle. Null pointers for x or y are allowed and
// any argument is safe. Without a mouse (MouseReset returns 0) nothing moves and nothing is
// pressed.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Function 0: the number of buttons, 0 without a mouse. The pointer is hidden (its counter -1)
// and centred, the limits are the whole screen, the press and release counts cleared and the
// text pointer's masks back to 77FFh and 7700h. On the terminal, the mouse is reported from the
// first reset on.
uint16_t MouseReset(void);

// Functions 1 and 2: the pointer's counter up (to 0 at most) and down; the pointer shows while
// it is 0. The library's block routines hide and show it around their work.
void MouseShow(void);
void MouseHide(void);

// Function 3: the buttons held, and where the mouse is in *x and *y.
uint16_t MouseState(uint16_t* x, uint16_t* y);

// Function 4: moves the mouse to x, y, kept within the limits.
void MouseMoveTo(uint16_t x, uint16_t y);

// Functions 5 and 6: how often `button` was pressed (released) since the last call, which
// starts the count again from 0, and in *x and *y where the last press (release) was.
uint16_t MousePresses(uint16_t button, uint16_t* x, uint16_t* y);
uint16_t MouseReleases(uint16_t button, uint16_t* x, uint16_t* y);

// Functions 7 and 8: the range the mouse moves in, ends in either order; it moves into it.
void MouseLimitX(uint16_t min, uint16_t max);
void MouseLimitY(uint16_t min, uint16_t max);

// Function 0Ah, the software pointer: the cell under the pointer shows as (cell AND screen_mask)
// XOR cursor_mask, the cell a word with its attribute in the high byte. The defaults, 77FFh and
// 7700h, keep the character and invert its colours. Video memory is never changed.
void MouseTextPointer(uint16_t screen_mask, uint16_t cursor_mask);

// For tests on the headless virtual PC: the mouse moves to x, y with `buttons` held, once every
// key queued before it (ZentrelQueueKey) has been read. Returns 1, or 0 when the PC services the
// library draws on take no such changes or have no mouse.
int ZentrelQueueMouse(uint16_t x, uint16_t y, uint16_t buttons);

#ifdef __cplusplus
}
#endif
