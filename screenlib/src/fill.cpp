// Fill routines: each works out a start offset, a count and a step and leaves the stores to a
// fill primitive, which also hides the mouse pointer and keeps to the retrace where needed.
#include <zentrel/screenlib/fill.h>
#include <zentrel/screenlib/video_state.h>

#include <utility>

#include "primitives.h"
#include "words.h"

namespace zentrel::detail {
namespace {

// 16-bit arithmetic throughout, as the adapter addresses its memory.

// Rows are VideoCols cells apart: the step of a column run.
int16_t RowBytes() { return static_cast<int16_t>(VideoCols * 2); }

// Where a run of cells starts: its first character byte.
uint16_t RunStart(uint16_t col, uint16_t row) { return CellOffset(Add(col, -1), Add(row, -1)); }

// The byte of each cell a fill writes: the character, or the attribute just after it.
enum class Byte { kChar = 0, kAttr = 1 };

// One fill over a column or row run of `count` cells; `step` is the distance between cells.
void FillRun(uint16_t col, uint16_t row, uint16_t count, Byte byte, uint8_t value, int16_t step,
             FillPacing pacing) {
  VideoView video(RoutineSettings::Current());
  FillBytes(video, Add(RunStart(col, row), static_cast<int>(byte)), count, value, step, pacing);
}

// The character fill and then the attribute fill of a column or row run.
void FillCellRun(uint16_t col, uint16_t row, uint16_t count, uint16_t cell, int16_t step,
                 FillPacing pacing) {
  VideoView video(RoutineSettings::Current());
  FillCells(video, RunStart(col, row), count, HighByte(cell), LowByte(cell), step, pacing);
}

// A frame row by row, from the corners in either order: `fill_row(video, start, width)` makes
// a row's fills, all before the next row's.
template <typename FillRow>
void FillFrame(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, FillRow fill_row) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  VideoView video(RoutineSettings::Current());
  const uint16_t width = Add(right - left, 1);
  const uint32_t height = uint32_t{bottom} - top + 1;
  uint16_t row_start = RunStart(left, top);
  for (uint32_t r = 0; r < height; ++r) {
    fill_row(video, row_start, width);
    row_start = Add(row_start, RowBytes());
  }
}

// A character or attribute fill of each row of a frame.
void FillFrameBytes(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, Byte byte,
                    uint8_t value) {
  FillFrame(left, top, right, bottom, [&](VideoView& video, uint16_t start, uint16_t width) {
    FillBytesSync(video, Add(start, static_cast<int>(byte)), width, value, 2);
  });
}

}  // namespace
}  // namespace zentrel::detail

using zentrel::detail::Byte;
using zentrel::detail::FillCellRun;
using zentrel::detail::FillCells;
using zentrel::detail::FillFrame;
using zentrel::detail::FillFrameBytes;
using zentrel::detail::FillRun;
using zentrel::detail::HighByte;
using zentrel::detail::InTextMode;
using zentrel::detail::kBurstPacing;
using zentrel::detail::kSinglePacing;
using zentrel::detail::LowByte;
using zentrel::detail::RowBytes;

extern "C" {

void FillColAttr(uint16_t col, uint16_t row, uint16_t count, uint16_t attr) {
  if (!InTextMode()) return;
  FillRun(col, row, count, Byte::kAttr, LowByte(attr), RowBytes(), kSinglePacing);
}

void FillColChar(uint16_t col, uint16_t row, uint16_t count, uint16_t ch) {
  if (!InTextMode()) return;
  FillRun(col, row, count, Byte::kChar, LowByte(ch), RowBytes(), kSinglePacing);
}

void FillColCell(uint16_t col, uint16_t row, uint16_t count, uint16_t cell) {
  if (!InTextMode()) return;
  FillCellRun(col, row, count, cell, RowBytes(), kSinglePacing);
}

void FillRowAttr(uint16_t col, uint16_t row, uint16_t count, uint16_t attr) {
  if (!InTextMode()) return;
  FillRun(col, row, count, Byte::kAttr, LowByte(attr), 2, kBurstPacing);
}

void FillRowChar(uint16_t col, uint16_t row, uint16_t count, uint16_t ch) {
  if (!InTextMode()) return;
  FillRun(col, row, count, Byte::kChar, LowByte(ch), 2, kBurstPacing);
}

void FillRowCell(uint16_t col, uint16_t row, uint16_t count, uint16_t cell) {
  if (!InTextMode()) return;
  FillCellRun(col, row, count, cell, 2, kBurstPacing);
}

void FillFrameAttr(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t attr) {
  if (!InTextMode()) return;
  FillFrameBytes(left, top, right, bottom, Byte::kAttr, LowByte(attr));
}

void FillFrameChar(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t ch) {
  if (!InTextMode()) return;
  FillFrameBytes(left, top, right, bottom, Byte::kChar, LowByte(ch));
}

void FillFrameCell(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t cell) {
  if (!InTextMode()) return;
  FillFrame(left, top, right, bottom,
            [cell](zentrel::detail::VideoView& video, uint16_t start, uint16_t width) {
              FillCells(video, start, width, HighByte(cell), LowByte(cell), 2, kSinglePacing);
            });
}

}  // extern "C"
