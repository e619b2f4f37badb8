// The library's state: public variables that describe the shown screen, and the routines that
// fill them from the BIOS, change the mode or page and set the border colour.
//
// Every output routine takes the mode, page, columns and video memory address from these
// variables instead of asking the BIOS; call ResetVideoState or InitVideo before any other
// routine, and again after the mode was changed by other means.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The variables start as a monochrome adapter in mode 7, page 0, would set them.
extern uint16_t VideoMode;      // BIOS video mode number (7)
extern uint16_t VideoPage;      // shown display page (0)
extern uint16_t VideoCols;      // characters per row, 40 or 80 (80)
extern uint16_t CursorSize;     // cursor shape: start scan line high, end line low (0C0Dh)
extern uint16_t VideoSeg;       // segment of the shown page in video memory (B000h)
extern uint16_t WinUpperLeft;   // window corner, row high byte, column low byte, 0-based (0000h)
extern uint16_t WinLowerRight;  // window corner, same layout (184Fh: row 24, column 79)
extern uint16_t InsertMode;     // line editor: 0 overwrite, 1 insert (0)
extern uint8_t SnowCheck;       // 1: video memory accesses wait for the retrace (0)
extern uint8_t TextAttr;        // attribute of WriteSt and WriteStln (07h)

// Reads the BIOS mode, columns and page and resets every variable for them: the adapter's
// standard cursor (also set in the BIOS), attribute 07h, the whole screen as window, overwrite
// mode, and retrace waits on the colour adapter.
void ResetVideoState(void);

// Sets the BIOS video mode (low byte; the BIOS refuses a mode its adapter lacks), then
// ResetVideoState. In a graphics mode the routines that write video memory do nothing.
void InitVideo(uint16_t mode);

// VideoMode, VideoCols and VideoPage as they stand; the BIOS is not asked.
uint16_t GetVideoMode(void);
uint16_t GetVideoCols(void);
uint16_t GetVideoPage(void);

// Shows display page `page` (low byte) and makes VideoPage and VideoSeg follow the page the
// BIOS then reports, so a refused page leaves them at the page really shown.
void SetVideoPage(uint16_t page);

// Sets the border colour (the background in the colour graphics modes), in every mode.
void BorderColor(uint16_t colour);

#ifdef __cplusplus
}
#endif
