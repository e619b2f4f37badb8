// The mouse driver (interrupt 33h) and the mouse behind it: the pointer's show counter, the
// position in the driver's virtual screen of 640 x 200, the limits, the press and release counts
// of each button and the masks of the software text pointer.
#pragma once

#include <zentrel/screenlib/pc_services.h>

#include <array>
#include <cstdint>

namespace zentrel::vpc {

using zentrel::MouseChange;
using zentrel::MouseClicks;
using zentrel::MousePosition;
using zentrel::MouseStatus;

class MouseDriver {
 public:
  static constexpr uint16_t kScreenWidth = 640;
  static constexpr uint16_t kScreenHeight = 200;
  static constexpr uint16_t kDefaultScreenMask = 0x77FF;  // the character stays...
  static constexpr uint16_t kDefaultCursorMask = 0x7700;  // ...and the colours invert
  static constexpr uint16_t kButtonCount = 3;             // left, right, middle, as the bits go
  static constexpr uint16_t kCellHeight = 8;
  // The width of a character cell in the virtual screen: 8 in 80 columns, 16 in 40.
  static uint16_t CellWidthIn(uint8_t columns) {
    return static_cast<uint16_t>(kScreenWidth / columns);
  }
  // A cell of a text page, 0-based; the mouse may be beyond the page where the limits let it.
  struct Cell {
    int row;
    int column;
  };
  // Where the virtual screen has `cell` of a text mode of `columns` columns: its top left.
  static MousePosition PositionOf(Cell cell, uint8_t columns) {
    return {static_cast<uint16_t>(cell.column * CellWidthIn(columns)),
            static_cast<uint16_t>(cell.row * kCellHeight)};
  }
  // The cell the mouse is on, in a text mode of `columns` columns.
  Cell CellIn(uint8_t columns) const {
    return {position_.y / kCellHeight, position_.x / CellWidthIn(columns)};
  }
  // How the text pointer shows `cell`, a word with the attribute high: (cell AND screen_mask)
  // XOR cursor_mask.
  static constexpr uint16_t PointerOver(uint16_t cell, uint16_t screen_mask, uint16_t cursor_mask) {
    return static_cast<uint16_t>((cell & screen_mask) ^ cursor_mask);
  }

  // The pointer's counter: 0 shown, below 0 hidden; a real driver starts hidden. The library's
  // block operations hide and show it once each; tests count them.
  int counter = -1;
  uint32_t hides = 0;
  uint32_t shows = 0;
  void Hide() {
    --counter;
    ++hides;
  }
  void Show() {
    if (counter < 0) ++counter;
    ++shows;
  }
  // `pairs` hides each followed by its show, in one step.
  void HideAndShow(uint64_t pairs) {
    // Each pair leaves a counter at or below 0 as it was; a counter above 0 drops to 0 at most.
    if (counter > 0)
      counter = static_cast<uint64_t>(counter) > pairs ? counter - static_cast<int>(pairs) : 0;
    hides += static_cast<uint32_t>(pairs);
    shows += static_cast<uint32_t>(pairs);
  }

  // The buttons of the mouse attached, 0 for none; positions are kept in steps of `cell`, the
  // size of a character cell of the mode shown (1 x 1 in graphics modes).
  void set_buttons(uint16_t buttons) { buttons_ = buttons; }
  uint16_t buttons() const { return buttons_; }
  void set_cell(MousePosition cell) { cell_ = cell; }

  // Function 00h: the number of buttons; see PcServices::ResetMouse.
  uint16_t Reset();
  // A program has reset the driver at least once.
  bool was_reset() const { return was_reset_; }
  MouseStatus Status() const { return {held_, position_}; }
  void MoveTo(MousePosition to);
  MouseClicks TakePresses(uint16_t button);
  MouseClicks TakeReleases(uint16_t button);
  void LimitX(uint16_t min, uint16_t max);
  void LimitY(uint16_t min, uint16_t max);
  void SetTextPointer(uint16_t screen_mask, uint16_t cursor_mask) {
    screen_mask_ = screen_mask;
    cursor_mask_ = cursor_mask;
  }
  uint16_t screen_mask() const { return screen_mask_; }
  uint16_t cursor_mask() const { return cursor_mask_; }

  // The mouse moved or its buttons changed: presses and releases are counted where it now is.
  // Buttons the mouse lacks are left out.
  void Report(MouseChange change);

 private:
  uint16_t buttons_ = 2;
  MousePosition cell_ = {8, 8};
  bool was_reset_ = false;
  MousePosition position_ = {kScreenWidth / 2, kScreenHeight / 2};
  MousePosition min_ = {0, 0};
  MousePosition max_ = {kScreenWidth - 1, kScreenHeight - 1};
  uint16_t held_ = 0;
  std::array<MouseClicks, kButtonCount> presses_{};
  std::array<MouseClicks, kButtonCount> releases_{};
  uint16_t screen_mask_ = kDefaultScreenMask;
  uint16_t cursor_mask_ = kDefaultCursorMask;
};

}  // namespace zentrel::vpc
