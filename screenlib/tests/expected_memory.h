// Test helper for the block routines: the whole video buffer as it stood before a call, with the
// cells the call should change written in. Comparing it with the buffer afterwards also catches
// a stray byte anywhere in the 64 KiB, on or off the page.
#pragma once

#include <zentrel/screenlib/pc_services.h>
#include <zentrel/screenlib/video_state.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "virtual_screen.h"

namespace zentrel::testing {

class ExpectedMemory {
 public:
  explicit ExpectedMemory(VirtualScreen& screen)
      : screen_(screen),
        bytes_(screen.pc().VideoMemory().begin(), screen.pc().VideoMemory().end()),
        base_(int64_t{VideoSeg} * 16 - kVideoMemoryBase) {}

  // Cells from (col, row) on in reading order, rows VideoCols cells long and going on past row 25
  // into the memory behind the page: `text` gives their characters, `attrs` their attributes as
  // hex pairs ("4E4E"); either may be empty. Bytes outside the buffer are left out, as the adapter
  // drops them.
  ExpectedMemory& Cells(int col, int row, std::string_view text, std::string_view attrs = {}) {
    const int64_t first = ((int64_t{row} - 1) * VideoCols + col - 1) * 2;
    for (size_t i = 0; i < text.size(); ++i) Set(first + 2 * int64_t(i), uint8_t(text[i]));
    for (size_t i = 0; i + 1 < attrs.size(); i += 2) {
      Set(first + int64_t(i) + 1,
          static_cast<uint8_t>(std::stoi(std::string(attrs.substr(i, 2)), nullptr, 16)));
    }
    return *this;
  }

  // The byte at `offset` from VideoSeg:0.
  ExpectedMemory& Byte(int64_t offset, uint8_t value) {
    Set(offset, value);
    return *this;
  }

  // Empty when the buffer holds what is expected; else the first differences, by offset.
  std::string Differences() const {
    std::ostringstream out;
    int shown = 0;
    const ByteView memory = screen_.pc().VideoMemory();
    for (size_t i = 0; i < bytes_.size() && shown < 8; ++i) {
      if (memory[i] == bytes_[i]) continue;
      const int64_t offset = int64_t(i) - base_;
      out << "offset " << offset << " (cell " << offset / 2 % VideoCols + 1 << ", "
          << offset / 2 / VideoCols + 1 << (offset % 2 ? " attr" : " char") << "): expected "
          << int{bytes_[i]} << ", got " << int{memory[i]} << "\n";
      ++shown;
    }
    return out.str();
  }

 private:
  void Set(int64_t offset, uint8_t value) {
    const int64_t i = base_ + offset;
    if (i >= 0 && i < int64_t(bytes_.size())) bytes_[i] = value;
  }

  VirtualScreen& screen_;
  std::vector<uint8_t> bytes_;
  int64_t base_;
};

// Gives every cell of the shown page its own look: character '0' + column % 10 ("1234567890..."),
// attribute row × 16 + column % 16 (wrapping), so a moved cell shows where it came from. Rows past
// 25 lie in the memory behind the page; the caller keeps them inside the video buffer.
inline void PaintPattern(VirtualScreen& screen, int rows = 25) {
  for (int row = 1; row <= rows; ++row) {
    for (int col = 1; col <= VideoCols; ++col) {
      screen.Char(col, row) = static_cast<uint8_t>('0' + col % 10);
      screen.Attr(col, row) = static_cast<uint8_t>(row * 16 + col % 16);
    }
  }
}

}  // namespace zentrel::testing
