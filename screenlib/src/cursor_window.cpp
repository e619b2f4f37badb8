// Cursor, window, clearing and framing. All but FrameWin are BIOS calls.
#include <zentrel/screenlib/cursor_window.h>
#include <zentrel/screenlib/pc_services.h>
#include <zentrel/screenlib/video_state.h>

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

// Through the primitives: each row its corners' characters, every cell's attribute and the edge
// between; each column its characters and attributes; top row, right, left, bottom row.
void DrawFrameInPieces(zentrel::detail::VideoView& video, const WindowFrame& f) {
  using zentrel::detail::CellOffset;
  const auto row_bytes = static_cast<int16_t>(VideoCols * 2);
  auto fill = [&](uint16_t offset, uint16_t count, uint8_t value, int16_t step) {
    zentrel::detail::FillBytesSync(video, offset, count, value, step);
  };
  auto frame_row = [&](uint8_t row, uint8_t first_corner, uint8_t last_corner) {
    const uint16_t start = CellOffset(f.left, row);
    fill(start, 1, first_corner, 2);
    fill(start + 1, f.width() + 2, f.attribute, 2);
    fill(start + 2, f.width(), f.horizontal, 2);
    fill(CellOffset(f.right, row), 1, last_corner, 2);
  };
  auto frame_column = [&](uint8_t column) {
    const uint16_t start = CellOffset(column, f.top + 1);
    fill(start, f.height(), f.vertical, row_bytes);
    fill(start + 1, f.height(), f.attribute, row_bytes);
  };
  frame_row(f.top, f.corners[0], f.corners[1]);
  frame_column(f.right);
  frame_column(f.left);
  frame_row(f.bottom, f.corners[2], f.corners[3]);
}

// The same pieces on the direct path with the whole frame in the buffer and rows as long as
// VideoCols says: written in memory a cell or a row at a time, noted as the fills would be.
void DrawFrame(zentrel::detail::VideoView& video, const WindowFrame& f) {
  using zentrel::detail::CellOffset;
  using zentrel::detail::CellWord;
  using zentrel::detail::StoreCell;
  using zentrel::detail::StoreCells;
  const uint16_t first = CellOffset(f.left, f.top);
  const uint32_t row_bytes = VideoCols * 2u;
  uint8_t* const region =
      video.synchronised() || (VideoCols != 40 && VideoCols != 80)
          ? nullptr
          : video.Rows(first, f.bottom - f.top + 1u, row_bytes, 2u * (f.right - f.left + 1u));
  if (region == nullptr) {
    DrawFrameInPieces(video, f);
    return;
  }
  const uint8_t attribute = f.attribute;
  const uint16_t width = f.width();
  const uint16_t height = f.height();
  const size_t last_cell = 2 * (size_t{width} + 1);  // from the frame's first cell of a row
  uint8_t* const bottom = region + size_t{height + 1u} * row_bytes;
  auto frame_row = [&](uint8_t* row, uint8_t first_corner, uint8_t last_corner) {
    StoreCell(row, CellWord(first_corner, attribute));
    StoreCells(row + 2, width, f.horizontal, attribute);
    StoreCell(row + last_cell, CellWord(last_corner, attribute));
  };
  frame_row(region, f.corners[0], f.corners[1]);
  // The sides row by row: the cells are the same whichever order they are stored in.
  const uint16_t side = CellWord(f.vertical, attribute);
  for (uint8_t* row = region + row_bytes; row != bottom; row += row_bytes) {
    StoreCell(row, side);
    StoreCell(row + last_cell, side);
  }
  frame_row(bottom, f.corners[2], f.corners[3]);
  // As the fills make them: a row's corner, attributes, edge and corner; then each side's
  // characters and attributes, right side first; then the bottom row as the top.
  const uint32_t row_attributes = width + 2u;
  video.PointerHidden(12);
  const zentrel::VideoAccessRun runs[] = {
      {1, 1, 1}, {row_attributes, 1, 1}, {width, 1, 1}, {1, 1, 1}, {height, 1, 4},
      {1, 1, 1}, {row_attributes, 1, 1}, {width, 1, 1}, {1, 1, 1}};
  video.AccessedRuns(runs);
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
