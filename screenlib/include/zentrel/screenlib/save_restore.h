// Frame and screen save/restore: copy rectangles or runs of the shown page to and from a buffer
// that the caller owns and sizes; the routines keep no reference to it after they return.
//
// Coordinates are absolute 1-based screen positions; the window is ignored, the cursor does not
// move and the BIOS is not called. A rectangle's corners may be given in either order on each
// axis. Images are packed, top row first, each row left to right, with no header:
//   attribute or character image: w × h bytes, one byte per cell;
//   cell image (Frame) and screen run (Scrn): character then attribute per cell, 2 × w × h or
//   2 × count bytes, in the order of video memory.
// A Put rectangle need not be where the image was taken, only of the same size.
//
// In a graphics mode (VideoMode 4 to 6, or 8 and up) nothing is copied: a Get leaves the buffer
// as it was. Rectangles and runs are not checked against the page: one that reaches past it goes
// on into the video memory behind or before the page as on the adapter, with offsets wrapping at
// 64 KiB; bytes outside the video buffer are not written and read as FFh. Sizes are 16-bit, as on
// the PC: a row of 2 × w or a run of 2 × count bytes is taken modulo 65,536, so a copy never
// moves more than the sizes above. The caller's buffer must hold the image's size; the std::span
// overloads below check that.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
#include <span>
extern "C" {
#endif

// The rectangle's attributes, characters or cells into `buffer` (w × h, w × h, 2 × w × h bytes).
void GetFrameAttr(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint8_t* buffer);
void GetFrameChar(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint8_t* buffer);
void GetFrameCell(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint8_t* buffer);

// An image from `buffer` into the rectangle: PutFrameAttr writes attributes only, PutFrameChar
// characters only, PutFrameCell both. The buffer is only read.
void PutFrameAttr(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom,
                  const uint8_t* buffer);
void PutFrameChar(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom,
                  const uint8_t* buffer);
void PutFrameCell(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom,
                  const uint8_t* buffer);

// `count` cells from (`col`, `row`) on in reading order, on at column 1 of the next row after
// column VideoCols, into or out of `buffer` (2 × count bytes). Fast: whole words, in bursts in
// the vertical retrace on a colour adapter. A count of 0 touches neither side.
void GetScrn(uint16_t col, uint16_t row, uint16_t count, uint8_t* buffer);
void PutScrn(uint16_t col, uint16_t row, uint16_t count, const uint8_t* buffer);

#ifdef __cplusplus
}

// The same routines on a sized buffer: they do nothing at all when `buffer` is smaller than the
// image (w × h bytes for Attr and Char, 2 × w × h for Cell, 2 × count for Scrn). A larger buffer
// is fine; only the image's bytes at its start are used.
void GetFrameAttr(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom,
                  std::span<uint8_t> buffer);
void GetFrameChar(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom,
                  std::span<uint8_t> buffer);
void GetFrameCell(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom,
                  std::span<uint8_t> buffer);
void PutFrameAttr(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom,
                  std::span<const uint8_t> buffer);
void PutFrameChar(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom,
                  std::span<const uint8_t> buffer);
void PutFrameCell(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom,
                  std::span<const uint8_t> buffer);
void GetScrn(uint16_t col, uint16_t row, uint16_t count, std::span<uint8_t> buffer);
void PutScrn(uint16_t col, uint16_t row, uint16_t count, std::span<const uint8_t> buffer);
#endif
