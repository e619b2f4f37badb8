// Snapshots of the shown page, for a program's own tests on the headless PC and for pictures of
// its screens: the page as UTF-8 text, as text with ANSI (SGR) colour sequences, or as a
// self-contained SVG picture.
//
// A snapshot shows the page that the PC shows, as the PC reports it (video mode, columns and page
// of interrupt 10h function 0Fh), not as the library's variables describe it. It only reads video
// memory: no access is counted, the mouse pointer and the interrupt flag are not touched. In a
// graphics mode there is no text page and a snapshot is empty.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum ZentrelSnapshotFormat {
  // One line per row, each ended by "\n": every cell's character byte as its code page 437 glyph
  // in UTF-8 (00h as a blank), whatever its attribute.
  ZENTREL_SNAPSHOT_TEXT = 0,
  // The text with its looks: each row starts with an SGR sequence and ends with "\x1b[0m\n"; a
  // new SGR sequence, starting from 0, comes wherever the look changes. Colour adapter: the PC's
  // 16 colours as foreground 30-37 and 90-97, background 40-47, and 5 for blink. Monochrome
  // display: 1 bold, 4 underline, 5 blink, 7 reverse, and 8 with a blank for a hidden cell.
  ZENTREL_SNAPSHOT_ANSI = 1,
  // An SVG picture of the page, 720 x 400 pixels in cells of 9 x 16 (18 x 16 in 40-column
  // modes), in the adapter's colours; blinking characters blink.
  ZENTREL_SNAPSHOT_SVG = 2
};

// Renders the shown page of the library's PC in `format` into `buffer`, as snprintf does: at most
// `size` - 1 bytes and a terminating NUL (nothing when `size` is 0; `buffer` may then be NULL).
// Returns the length of the whole rendering without the NUL, so a result of `size` or more says
// the buffer was too small and how large it must be. An unknown format renders nothing.
size_t ZentrelSnapshot(enum ZentrelSnapshotFormat format, char* buffer, size_t size);

#ifdef __cplusplus
}

#include <iosfwd>  // std::string declared, without the weight of <string> for every user

namespace zentrel {

class PcServices;

// The rendering of the shown page of the library's PC, or of `pc`. A caller includes <string>.
std::string Snapshot(ZentrelSnapshotFormat format);
std::string Snapshot(ZentrelSnapshotFormat format, PcServices& pc);

}  // namespace zentrel

#endif
