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
  using zentrel::detail::CellOffset;
  if (!zentrel::detail::InTextMode()) return;
  const uint8_t left = LowByte(WinUpperLeft);
  const uint8_t top = HighByte(WinUpperLeft);
  const uint8_t right = LowByte(WinLowerRight);
  const uint8_t bottom = HighByte(WinLowerRight);
  // The inner width and height would wrap around to huge counts here.
  if (right <= left || bottom <= top) return;
  const uint16_t width = right - left - 1;
  const uint16_t height = bottom - top - 1;
  const auto row_bytes = static_cast<int16_t>(VideoCols * 2);
  const uint8_t attr = LowByte(attribute);
  zentrel::detail::VideoView video(zentrel::detail::RoutineSettings::Current());

  auto fill = [&](uint16_t offset, uint16_t count, uint16_t value, int16_t step) {
    zentrel::detail::FillBytesSync(video, offset, count, LowByte(value), step);
  };
  // A row of the frame: its corners' characters, every cell's attribute, the edge between.
  auto frame_row = [&](uint8_t row, uint16_t first_corner, uint16_t last_corner) {
    const uint16_t start = CellOffset(left, row);
    fill(start, 1, first_corner, 2);
    fill(start + 1, width + 2, attr, 2);
    fill(start + 2, width, horizontal, 2);
    fill(CellOffset(right, row), 1, last_corner, 2);
  };
  auto frame_column = [&](uint8_t column) {
    const uint16_t start = CellOffset(column, top + 1);
    fill(start, height, vertical, row_bytes);
    fill(start + 1, height, attr, row_bytes);
  };

  frame_row(top, upper_left, upper_right);
  frame_column(right);
  frame_column(left);
  frame_row(bottom, lower_left, lower_right);

  WinUpperLeft = Corner(top + 1, left + 1);
  WinLowerRight = Corner(bottom - 1, right - 1);
}
