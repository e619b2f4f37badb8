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

// A column run steps one row down per cell.
int16_t RowBytes() { return ScreenRow::Current().step(); }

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

// A frame from its corners in either order: where its first row starts, and its size.
struct FrameRows {
  uint16_t start;
  uint16_t width;  // 16-bit, as the routines count
  uint32_t height;
  uint16_t distance;  // from a row's start to the next one's
};

FrameRows OrderedFrame(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  return {RunStart(left, top), Add(right - left, 1), uint32_t{bottom} - top + 1,
          ScreenRow::Current().distance()};
}

// `fill_row(row_start)` for each row of the frame, top to bottom.
template <typename FillRow>
void ForEachRow(const FrameRows& frame, uint16_t first, FillRow fill_row) {
  uint16_t row_start = first;
  for (uint32_t r = 0; r < frame.height; ++r) {
    fill_row(row_start);
    row_start = Add(row_start, frame.distance);
  }
}

// A character or attribute fill of each row of a frame.
void FillFrameBytes(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, Byte byte,
                    uint8_t value) {
  const FrameRows frame = OrderedFrame(left, top, right, bottom);
  const uint16_t first = Add(frame.start, static_cast<int>(byte));
  VideoView video(RoutineSettings::Current());
  const uint32_t width = frame.width;
  const RowSpan span = {first, frame.height, frame.distance, 2 * width - 1};
  const auto row = [width, value](uint8_t* memory) { StoreEveryOther(memory, width, value); };
  const RectangleWork work = {frame.height, uint64_t{frame.width} * frame.height};
  if (width > 0 && InBulk(video, span, work, row)) return;
  ForEachRow(frame, first,
             [&](uint16_t start) { FillBytesSync(video, start, frame.width, value, 2); });
}

// The character fill and then the attribute fill of each row of a frame.
void FillFrameCells(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t cell) {
  const FrameRows frame = OrderedFrame(left, top, right, bottom);
  const uint8_t character = HighByte(cell);
  const uint8_t attribute = LowByte(cell);
  VideoView video(RoutineSettings::Current());
  const uint32_t width = frame.width;
  const RowSpan span = {frame.start, frame.height, frame.distance, 2 * width};
  const uint16_t word = CellWord(character, attribute);
  const CellBlock block(word);
  const auto row = [width, &block](uint8_t* memory) { block.Store(memory, width); };
  const RectangleWork work = {2 * uint64_t{frame.height}, 2 * uint64_t{frame.width} * frame.height};
  if (InBulk(video, span, work, row)) return;
  ForEachRow(frame, frame.start, [&](uint16_t start) {
    FillCells(video, start, frame.width, character, attribute, 2, kSinglePacing);
  });
}

}  // namespace
}  // namespace zentrel::detail

using zentrel::detail::Byte;
using zentrel::detail::FillCellRun;
using zentrel::detail::FillFrameBytes;
using zentrel::detail::FillFrameCells;
using zentrel::detail::FillRun;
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
  FillFrameCells(left, top, right, bottom, cell);
}

}  // extern "C"
