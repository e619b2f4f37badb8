// Fill routines: each works out a start offset, a count and a step and leaves the stores to a
// fill primitive, which also hides the mouse pointer and keeps to the retrace where needed.
#include <zentrel/screenlib/fill.h>
#include <zentrel/screenlib/video_state.h>

#include <initializer_list>
#include <utility>

#include "primitives.h"
#include "words.h"

namespace zentrel::detail {
namespace {

// 16-bit arithmetic throughout, as the adapter addresses its memory.

// Rows are VideoCols cells apart: the step of a column run.
int16_t RowBytes() { return static_cast<int16_t>(VideoCols * 2); }

// The byte of each cell a pass writes: the character, or the attribute just after it.
enum class Byte { kChar = 0, kAttr = 1 };

using FillPrimitive = uint16_t (*)(uint16_t, uint16_t, uint8_t, int16_t, uint8_t, uint16_t);

// One pass over a column or row run of `count` cells; `step` is the distance between cells.
void FillRun(FillPrimitive fill, uint16_t col, uint16_t row, uint16_t count, Byte byte,
             uint8_t value, int16_t step) {
  const uint16_t start = Add(CellOffset(Add(col, -1), Add(row, -1)), static_cast<int>(byte));
  fill(start, count, value, step, SnowCheck, VideoMode);
}

// The passes of a frame, row by row, each row's passes before the next row.
struct FramePass {
  Byte byte;
  uint8_t value;
};

void FillFrame(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom,
               std::initializer_list<FramePass> passes) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  const uint8_t snow_check = SnowCheck;
  const uint16_t video_mode = VideoMode;
  const uint16_t width = Add(right - left, 1);
  const uint32_t height = uint32_t{bottom} - top + 1;
  uint16_t row_start = CellOffset(Add(left, -1), Add(top, -1));
  for (uint32_t r = 0; r < height; ++r) {
    for (const FramePass& pass : passes) {
      FillBytesSync(Add(row_start, static_cast<int>(pass.byte)), width, pass.value, 2, snow_check,
                    video_mode);
    }
    row_start = Add(row_start, RowBytes());
  }
}

}  // namespace
}  // namespace zentrel::detail

using zentrel::detail::Byte;
using zentrel::detail::FillBytesBurst;
using zentrel::detail::FillBytesSync;
using zentrel::detail::FillFrame;
using zentrel::detail::FillRun;
using zentrel::detail::HighByte;
using zentrel::detail::InTextMode;
using zentrel::detail::LowByte;
using zentrel::detail::RowBytes;

extern "C" {

void FillColAttr(uint16_t col, uint16_t row, uint16_t count, uint16_t attr) {
  if (!InTextMode()) return;
  FillRun(FillBytesSync, col, row, count, Byte::kAttr, LowByte(attr), RowBytes());
}

void FillColChar(uint16_t col, uint16_t row, uint16_t count, uint16_t ch) {
  if (!InTextMode()) return;
  FillRun(FillBytesSync, col, row, count, Byte::kChar, LowByte(ch), RowBytes());
}

void FillColCell(uint16_t col, uint16_t row, uint16_t count, uint16_t cell) {
  if (!InTextMode()) return;
  FillRun(FillBytesSync, col, row, count, Byte::kChar, HighByte(cell), RowBytes());
  FillRun(FillBytesSync, col, row, count, Byte::kAttr, LowByte(cell), RowBytes());
}

void FillRowAttr(uint16_t col, uint16_t row, uint16_t count, uint16_t attr) {
  if (!InTextMode()) return;
  FillRun(FillBytesBurst, col, row, count, Byte::kAttr, LowByte(attr), 2);
}

void FillRowChar(uint16_t col, uint16_t row, uint16_t count, uint16_t ch) {
  if (!InTextMode()) return;
  FillRun(FillBytesBurst, col, row, count, Byte::kChar, LowByte(ch), 2);
}

void FillRowCell(uint16_t col, uint16_t row, uint16_t count, uint16_t cell) {
  if (!InTextMode()) return;
  FillRun(FillBytesBurst, col, row, count, Byte::kChar, HighByte(cell), 2);
  FillRun(FillBytesBurst, col, row, count, Byte::kAttr, LowByte(cell), 2);
}

void FillFrameAttr(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t attr) {
  if (!InTextMode()) return;
  FillFrame(left, top, right, bottom, {{Byte::kAttr, LowByte(attr)}});
}

void FillFrameChar(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t ch) {
  if (!InTextMode()) return;
  FillFrame(left, top, right, bottom, {{Byte::kChar, LowByte(ch)}});
}

void FillFrameCell(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t cell) {
  if (!InTextMode()) return;
  FillFrame(left, top, right, bottom,
            {{Byte::kChar, HighByte(cell)}, {Byte::kAttr, LowByte(cell)}});
}

}  // extern "C"
