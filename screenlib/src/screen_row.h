// A screen row as the routines see it: every fact about the row's width and the distance from a
// row to the next lives here. VideoCols is public and may change between calls, so each routine
// takes the row afresh when it starts.
#pragma once

#include <zentrel/screenlib/video_state.h>

#include <cstdint>

namespace zentrel::detail {

struct ScreenRow {
  uint16_t cells;  // VideoCols

  static ScreenRow Current() { return {VideoCols}; }

  // Bytes from a cell to the one below it, 16-bit as offsets are.
  uint16_t distance() const { return static_cast<uint16_t>(cells * 2); }
  // The distance as the step of a column run; offsets wrap at 16 bits, so both move alike.
  int16_t step() const { return static_cast<int16_t>(distance()); }

  // Cells per row where CellOffset places a cell: 40 in a 40-column mode and 80 for any other
  // VideoCols, so a cell's place never depends on an odd width set by hand.
  uint16_t layout_cells() const { return cells == 40 ? 40 : 80; }
  // Whether rows `distance()` apart are the rows CellOffset lays out.
  bool distance_matches_layout() const { return layout_cells() == cells; }

  // Cells per row for the cursor's wrap; the BIOS never reports 0 columns, but the variable is
  // public and a division by it must not trap.
  uint16_t wrap_cells() const { return cells != 0 ? cells : 80; }
};

}  // namespace zentrel::detail
