// Fill routines: set the characters, the attributes or both of a run of cells in the shown page.
//
// Coordinates are absolute 1-based screen positions; the window is ignored, the cursor does not
// move and the BIOS is not called. `attr` and `ch` use their low byte only; a cell value carries
// the character in the high byte and the attribute in the low byte (4107h: 'A' in 07h). In a
// graphics mode (VideoMode 4 to 6, or 8 and up) every routine here does nothing.
//
// Runs are not checked against the page: one that reaches past it (a column or row of 0, a
// position beyond the screen, a count past the last cell) goes on into the video memory behind
// or before the page as on the adapter, with offsets wrapping at 64 KiB; stores that would fall
// outside the video buffer are dropped. A count of 0 writes nothing.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// `count` cells of column `col` from row `row` downward, one row per cell.
void FillColAttr(uint16_t col, uint16_t row, uint16_t count, uint16_t attr);
void FillColChar(uint16_t col, uint16_t row, uint16_t count, uint16_t ch);
// All characters of the column run first, then all its attributes.
void FillColCell(uint16_t col, uint16_t row, uint16_t count, uint16_t cell);

// `count` consecutive cells from (`col`, `row`) rightward, going on at column 1 of the next row
// after column VideoCols. Fast: stores are packed into the vertical retrace on a colour adapter.
void FillRowAttr(uint16_t col, uint16_t row, uint16_t count, uint16_t attr);
void FillRowChar(uint16_t col, uint16_t row, uint16_t count, uint16_t ch);
// All characters of the run first, then all its attributes.
void FillRowCell(uint16_t col, uint16_t row, uint16_t count, uint16_t cell);

// Every cell of columns `left` to `right` in rows `top` to `bottom`, both included; the corners
// may be given in either order on each axis. A solid rectangle, not a border.
void FillFrameAttr(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t attr);
void FillFrameChar(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t ch);
// Row by row: each row's characters, then that row's attributes.
void FillFrameCell(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t cell);

#ifdef __cplusplus
}
#endif
