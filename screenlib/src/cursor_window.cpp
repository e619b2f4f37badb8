// Cursor, window, clearing and framing. All but FrameWin are BIOS calls.
#include <zentrel/screenlib/cursor_window.h>
#include <zentrel/screenlib/pc_services.h>
#include <zentrel/screenlib/video_state.h>

#include <array>

#include "primitives.h"
#include "words.h"

namespace {

using zentrel::detail::Decremented;
using zentrel::detail::HighByte;
using zentrel::detail::LowByte;

uint16_t Corner(uint8_t row, uint8_t column) { return static_cast<uint16_t>(row << 8 | column); }

zentrel::CursorPlace ShownPageCursor() {
  return zentrel::CurrentPcServices().ReadCursorPlace(LowByte(VideoPage));
}

// A frame drawn on the window's edge: corners, edges and one attribute for all of its cells.
struct WindowFrame {
  uint8_t left, top, right, bottom;  // the window's corners, 0-based
  uint8_t corners[4];                // upper left, upper right, lower left, lower right
  uint8_t horizontal, vertical, attribute;

  uint16_t width() const { return right - left - 1; }  // between the corners
  uint16_t height() const { return bottom - top - 1; }
};

// One fill of a frame's bytes through FillBytesSync.
struct FrameFill {
  uint16_t offset;
  uint16_t count;
  uint8_t value;
  int16_t step;
};

// The fills that draw a frame, in order: each row its corners' characters, every cell's attribute
// and the edge between; each column its characters and attributes; top row, right, left, bottom
// row.
std::array<FrameFill, 12> FrameFills(const WindowFrame& f, zentrel::detail::ScreenRow row) {
  using zentrel::detail::CellOffset;
  const int16_t row_bytes = row.step();
  const auto at = [](uint16_t offset, int plus) { return static_cast<uint16_t>(offset + plus); };
  const uint16_t top = CellOffset(f.left, f.top);
  const uint16_t bottom = CellOffset(f.left, f.bottom);
  const uint16_t right = CellOffset(f.right, f.top + 1);
  const uint16_t left = CellOffset(f.left, f.top + 1);
  const uint16_t width = f.width();
  const uint16_t height = f.height();
  const uint16_t row_cells = static_cast<uint16_t>(width + 2);
  return {{
      {top, 1, f.corners[0], 2},
      {at(top, 1), row_cells, f.attribute, 2},
      {at(top, 2), width, f.horizontal, 2},
      {CellOffset(f.right, f.top), 1, f.corners[1], 2},
      {right, height, f.vertical, row_bytes},
      {at(right, 1), height, f.attribute, row_bytes},
      {left, height, f.vertical, row_bytes},
      {at(left, 1), height, f.attribute, row_bytes},
      {bottom, 1, f.corners[2], 2},
      {at(bottom, 1), row_cells, f.attribute, 2},
      {at(bottom, 2), width, f.horizontal, 2},
      {CellOffset(f.right, f.bottom), 1, f.corners[3], 2},
  }};
}

// The frame's cells stored in memory, as the fills leave them: on the direct path with the whole
// frame in the buffer.
bool DrawFrameInMemory(zentrel::detail::VideoView& video, const WindowFrame& f,
                       zentrel::detail::ScreenRow screen_row) {
  using zentrel::detail::CellWord;
  using zentrel::detail::StoreCell;
  using zentrel::detail::StoreCells;
  // The sides' column step and CellOffset's rows part where VideoCols is neither 40 nor 80.
  if (video.synchronised() || !screen_row.distance_matches_layout()) return false;
  const uint16_t row_bytes = screen_row.distance();
  const zentrel::detail::RowSpan span = {zentrel::detail::CellOffset(f.left, f.top),
                                         f.height() + 2u, row_bytes, 2u * (f.width() + 2u)};
  uint8_t* const top = zentrel::detail::DirectRows(video, span);
  if (top == nullptr) return false;
  const size_t last_cell = 2 * (size_t{f.width()} + 1);  // from the frame's first cell of a row
  uint8_t* const bottom = top + size_t{f.height() + 1u} * row_bytes;
  const auto frame_row = [&](uint8_t* row, uint8_t first_corner, uint8_t last_corner) {
    StoreCell(row, CellWord(first_corner, f.attribute));
    StoreCells(row + 2, f.width(), CellWord(f.horizontal, f.attribute));
    StoreCell(row + last_cell, CellWord(last_corner, f.attribute));
  };
  frame_row(top, f.corners[0], f.corners[1]);
  // The sides row by row: the cells are the same whichever order they are stored in.
  const uint16_t side = CellWord(f.vertical, f.attribute);
  for (uint8_t* row = top + row_bytes; row != bottom; row += row_bytes) {
    StoreCell(row, side);
    StoreCell(row + last_cell, side);
  }
  frame_row(bottom, f.corners[2], f.corners[3]);
  return true;
}

void DrawFrame(zentrel::detail::VideoView& video, const WindowFrame& f) {
  const zentrel::detail::ScreenRow row = zentrel::detail::ScreenRow::Current();
  const std::array<FrameFill, 12> fills = FrameFills(f, row);
  if (DrawFrameInMemory(video, f, row)) {
    uint64_t accesses = 0;
    for (const FrameFill& fill : fills) accesses += fill.count;
    video.CountOperations(fills.size());
    video.CountAccesses(accesses, 1);
    return;
  }
  for (const FrameFill& fill : fills) {
    zentrel::detail::FillBytesSync(video, fill.offset, fill.count, fill.value, fill.step);
  }
}

}  // namespace

extern "C" void GotoxyAbs(uint16_t column, uint16_t row) {
  zentrel::CurrentPcServices().SetCursorPlace(LowByte(VideoPage),
                                              {Decremented(row), Decremented(column)});
}

extern "C" uint16_t WhereXAbs(void) { return uint16_t{ShownPageCursor().column} + 1; }

extern "C" uint16_t WhereYAbs(void) { return uint16_t{ShownPageCursor().row} + 1; }

extern "C" uint16_t GetCursorSize(void) { return CursorSize; }

extern "C" void SetCursorSize(uint16_t end_line, uint16_t start_line) {
  CursorSize = Corner(LowByte(start_line), LowByte(end_line));
  zentrel::CurrentPcServices().SetCursorShape(LowByte(start_line), LowByte(end_line));
}

extern "C" void SetWin(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom) {
  WinUpperLeft = Corner(Decremented(top), Decremented(left));
  WinLowerRight = Corner(Decremented(bottom), Decremented(right));
}

extern "C" void ClrWin(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom,
                       uint16_t attribute) {
  const zentrel::ScreenRect rect = {Decremented(top), Decremented(left), Decremented(bottom),
                                    Decremented(right)};
  zentrel::CurrentPcServices().ScrollUp(0, LowByte(attribute), rect);
}

extern "C" void FrameWin(uint16_t upper_left, uint16_t upper_right, uint16_t lower_left,
                         uint16_t lower_right, uint16_t horizontal, uint16_t vertical,
                         uint16_t attribute) {
  if (!zentrel::detail::InTextMode()) return;
  const WindowFrame frame = {
      LowByte(WinUpperLeft),
      HighByte(WinUpperLeft),
      LowByte(WinLowerRight),
      HighByte(WinLowerRight),
      {LowByte(upper_left), LowByte(upper_right), LowByte(lower_left), LowByte(lower_right)},
      LowByte(horizontal),
      LowByte(vertical),
      LowByte(attribute)};
  // The inner width and height would wrap around to huge counts here.
  if (frame.right <= frame.left || frame.bottom <= frame.top) return;
  zentrel::detail::VideoView video(zentrel::detail::RoutineSettings::Current());
  DrawFrame(video, frame);
  WinUpperLeft = Corner(frame.top + 1, frame.left + 1);
  WinLowerRight = Corner(frame.bottom - 1, frame.right - 1);
}
