// Scrolling: sideways in video memory, up and down through the video BIOS.
//
// Coordinates are absolute 1-based screen positions; the window is ignored and the cursor does
// not move. Vacated cells become spaces (20h) in the low byte of `attr`; cells outside the
// rectangle never change.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Moves every row of the rectangle `columns` cells left (ScrollLeft) or right (ScrollRight);
// cells pushed past the edge are lost and the vacated `columns` cells of each row are blanked.
// Corners may come in either order on each axis; a `columns` of 0 changes nothing and one of at
// least the width blanks the rectangle. Does nothing in a graphics mode (VideoMode 4 to 6, or 8
// and up). A rectangle reaching past the page goes on into the video memory around it, with
// offsets wrapping at 64 KiB; bytes outside the video buffer are not written and read as FFh.
void ScrollLeft(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t attr,
                uint16_t columns);
void ScrollRight(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t attr,
                 uint16_t columns);

// Moves the rectangle's lines up or down by the low byte of `lines` through one BIOS call, on
// the page the BIOS shows, in every video mode; the vacated lines are blanked. Lines 0 (so also
// 256), or at least the height, blank the whole rectangle, as ClrWin does. The low byte of each
// coordinate, minus 1, is passed as it is: give left <= right and top <= bottom on the screen
// (the BIOS pulls corners beyond the screen to its edge and leaves a reversed rectangle alone).
void ScrollUp(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t attr,
              uint16_t lines);
void ScrollDown(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t attr,
                uint16_t lines);

#ifdef __cplusplus
}
#endif
