// The video BIOS of the virtual PC: modes, pages, cursors, scrolling and teletype output.
#include <zentrel/vpc/virtual_pc.h>

#include <algorithm>
#include <cstring>

namespace zentrel::vpc {
namespace {

constexpr uint8_t kBlank = 0x20;
constexpr uint8_t kNormalAttribute = 0x07;
constexpr uint8_t kLastRow = kRows - 1;

// `count` whole cells of `character` in `attribute`: the first few cell by cell, then the cells
// already written copied on behind them, twice as many each time, so that a whole screen goes
// through memcpy.
void FillCells(uint8_t* cells, size_t count, uint8_t character, uint8_t attribute) {
  const size_t bytes = 2 * count;
  size_t done = 0;
  for (; done < bytes && done < 32; done += 2) {
    cells[done] = character;
    cells[done + 1] = attribute;
  }
  while (done < bytes) {
    // The copy is never longer than what is already written, so source and target do not overlap,
    // as memcpy requires. For 2000 cells, done goes 32, 64 and so on to 2048, and the last copy is
    // cut to 1952 bytes.
    const size_t copy = std::min(done, bytes - done);
    std::memcpy(cells + done, cells, copy);
    done += copy;
  }
}

}  // namespace

void VirtualPc::SetVideoMode(uint8_t mode) {
  Spend(ServiceCosts::kBiosCallCycles);
  const std::optional<VideoModeInfo> info = FindVideoMode(adapter_, mode);
  // A mode the adapter lacks costs the call but leaves mode, page, cursors and memory as they
  // were.
  if (!info) return;
  mode_ = *info;
  page_ = 0;
  cursors_.fill({0, 0});
  const uint16_t shape = StandardCursorShape(adapter_);
  cursor_start_ = static_cast<uint8_t>(shape >> 8);
  cursor_end_ = static_cast<uint8_t>(shape & 0xFF);
  border_ = 0;
  uint8_t* memory = memory_.data() + AdapterMemoryOffset(adapter_);
  const size_t bytes = AdapterMemoryBytes(adapter_);
  // Clearing is charged as one word access for every two bytes, on top of the call itself.
  Spend(bytes / 2 * BeamTimings::kWordAccessCycles);
  if (mode_.text) {
    FillCells(memory, bytes / 2, kBlank, kNormalAttribute);
  } else {
    std::memset(memory, 0, bytes);
  }
  // The grid stands in for text cells while a graphics mode is set, so it has to start blank as
  // well.
  FillCells(console_grid_.data(), console_grid_.size() / 2, kBlank, kNormalAttribute);
  Activity();
}

void VirtualPc::SetCursorShape(uint8_t start_line, uint8_t end_line) {
  Spend(ServiceCosts::kBiosCallCycles);
  cursor_start_ = start_line;
  cursor_end_ = end_line;
  Activity();
}

void VirtualPc::SetCursorPlace(uint8_t page, CursorPlace place) {
  Spend(ServiceCosts::kBiosCallCycles);
  // The limit here is the fixed kMaxPages, while ShowPage uses the page count of the current mode.
  if (page >= kMaxPages) return;
  cursors_[page] = place;
  Activity();
}

CursorPlace VirtualPc::ReadCursorPlace(uint8_t page) {
  Spend(ServiceCosts::kBiosCallCycles);
  if (page >= kMaxPages) return {0, 0};
  return cursors_[page];
}

void VirtualPc::ShowPage(uint8_t page) {
  Spend(ServiceCosts::kBiosCallCycles);
  if (page >= mode_.pages) return;
  page_ = page;
  Activity();
}

void VirtualPc::SetBorderColor(uint8_t colour) {
  Spend(ServiceCosts::kBiosCallCycles);
  border_ = colour;
  Activity();
}

BiosVideoState VirtualPc::ReadVideoState() {
  Spend(ServiceCosts::kBiosCallCycles);
  return {mode_.mode, mode_.columns, page_};
}

uint32_t VirtualPc::ShownPageOffset() const {
  return AdapterMemoryOffset(adapter_) + uint32_t{page_} * mode_.page_bytes;
}

zentrel::ConstByteView VirtualPc::ShownCells() const {
  const size_t bytes = size_t{mode_.columns} * kRows * 2;
  // Graphics memory holds no character cells, so text written in such a mode is read back from the
  // grid.
  if (!mode_.text) return {console_grid_.data(), bytes};
  return {memory_.data() + ShownPageOffset(), bytes};
}

// Nothing is range-checked here: ScrollRows and Teletype clamp row and column first. With 80
// columns, row 3, column 5 lies at byte (3 * 80 + 5) * 2 = 490 of its page. In graphics modes the
// page is ignored, as all pages share the one grid.
uint8_t* VirtualPc::CellPointer(uint8_t page, uint8_t row, uint8_t column) {
  const size_t cell = (size_t{row} * mode_.columns + column) * 2;
  if (!mode_.text) return console_grid_.data() + cell;
  return memory_.data() + AdapterMemoryOffset(adapter_) + size_t{page} * mode_.page_bytes + cell;
}

void VirtualPc::ScrollUp(uint8_t lines, uint8_t attribute, ScreenRect rect) {
  Spend(ServiceCosts::kBiosCallCycles);
  ScrollRows(true, lines, attribute, rect);
}

void VirtualPc::ScrollDown(uint8_t lines, uint8_t attribute, ScreenRect rect) {
  Spend(ServiceCosts::kBiosCallCycles);
  ScrollRows(false, lines, attribute, rect);
}

// Teletype calls this directly, so a line feed on the last row pays for the cells moved but not
// for another BIOS call.
void VirtualPc::ScrollRows(bool up, uint8_t lines, uint8_t attribute, ScreenRect rect) {
  const uint8_t bottom = std::min(rect.bottom, kLastRow);
  const uint8_t right = std::min<uint8_t>(rect.right, mode_.columns - 1);
  // Once clamped, a rectangle that is inverted or starts off the screen has no cells left; without
  // this test the height or width below would be wrong.
  if (rect.top > bottom || rect.left > right) return;
  const int height = bottom - rect.top + 1;
  const size_t width = right - rect.left + 1;
  // A count of 0 blanks the whole rectangle, and so does a count of its height or more; no rows
  // are kept then.
  const int shift = (lines == 0 || lines >= height) ? height : lines;
  Spend(height * width * BeamTimings::kWordAccessCycles);  // every cell moved or blanked
  // Since right is clamped to the last column, a full width implies that left is 0.
  if (width == mode_.columns) {
    // Whole rows lie one after another: the kept ones move as one block, the rest blank as one.
    const size_t row_bytes = width * 2;
    const auto kept = static_cast<size_t>(height - shift);
    const auto blanked = static_cast<size_t>(shift);
    uint8_t* const top = CellPointer(page_, rect.top, 0);
    uint8_t* const kept_to = up ? top : top + blanked * row_bytes;
    uint8_t* const kept_from = up ? top + blanked * row_bytes : top;
    // Source and target overlap whenever more rows are kept than blanked, hence memmove. Scrolling
    // 25 rows up by 1 moves 24 rows as one block and blanks the last.
    std::memmove(kept_to, kept_from, kept * row_bytes);
    FillCells(up ? top + kept * row_bytes : top, blanked * width, kBlank, attribute);
    Activity();
    return;
  }
  // Rows that keep content move first, in the order that never overwrites a row still to move.
  for (int i = 0; i < height - shift; ++i) {
    // Going up, rows 2 to 6 shifted by 2 move as 4 to 2, 5 to 3 and 6 to 4; the loop below then
    // blanks 6 and 5.
    const int to = up ? rect.top + i : bottom - i;
    const int from = up ? to + shift : to - shift;
    std::memmove(CellPointer(page_, static_cast<uint8_t>(to), rect.left),
                 CellPointer(page_, static_cast<uint8_t>(from), rect.left), width * 2);
  }
  for (int i = 0; i < shift; ++i) {
    const int row = up ? bottom - i : rect.top + i;
    FillCells(CellPointer(page_, static_cast<uint8_t>(row), rect.left), width, kBlank, attribute);
  }
  Activity();
}

void VirtualPc::Teletype(uint8_t character) {
  Spend(ServiceCosts::kTeletypeCycles);
  CursorPlace& cursor = cursors_[page_];
  // SetCursorPlace stores any row and column, so the cursor is pulled back onto the screen before
  // it is used to address a cell.
  cursor.row = std::min(cursor.row, kLastRow);
  if (cursor.column >= mode_.columns) cursor.column = mode_.columns - 1;
  const ScreenRect screen = {0, 0, kLastRow, static_cast<uint8_t>(mode_.columns - 1)};
  // A line feed and a wrap at the right edge share the step after the switch.
  bool new_line = false;
  switch (character) {
    case '\r':
      cursor.column = 0;
      break;
    case '\n':
      new_line = true;
      break;
    case '\b':
      if (cursor.column > 0) --cursor.column;
      break;
    case '\a':
      // The BIOS beep: channel 2 at about 896 Hz, gated on and off again.
      WritePort(zentrel::kTimerControlPort, 0xB6);
      // The bytes 33h and 05h make the divisor 1331. It is loaded before the gate opens, so a
      // listener told of the start gets this pitch.
      WritePort(zentrel::kTimerChannel2Port, 0x33);
      WritePort(zentrel::kTimerChannel2Port, 0x05);
      WritePort(zentrel::kSpeakerControlPort, speaker_.ReadControl() | 3);
      WritePort(zentrel::kSpeakerControlPort, speaker_.ReadControl() & ~3);
      break;
    default:
      // Only the character byte is written; the cell keeps the attribute it had.
      CellPointer(page_, cursor.row, cursor.column)[0] = character;
      // The wrap happens as soon as the last column is filled, not when the next character
      // arrives.
      if (++cursor.column >= mode_.columns) {
        cursor.column = 0;
        new_line = true;
      }
      break;
  }
  if (new_line) {
    if (cursor.row == kLastRow) {
      // The cursor stays on the last row, and the text moves up under it.
      ScrollRows(true, 1, kNormalAttribute, screen);
    } else {
      ++cursor.row;
    }
  }
  Activity();
}

}  // namespace zentrel::vpc
