// Draws the PC's shown screen on a Display: the page at the top left, two terminal columns per
// cell in 40-column modes, the border colour around it, and only what changed since last time.
#pragma once

#include <zentrel/vpc/virtual_pc.h>

#include <cstdint>
#include <span>

#include "display.h"
#include "screen_shadow.h"

namespace zentrel::terminal::detail {

// What the PC shows, as far as a terminal can show it.
struct ShownScreen {
  zentrel::vpc::AdapterKind adapter = zentrel::vpc::AdapterKind::kColour;
  int columns = 80;
  std::span<const uint8_t> cells;  // columns × 25 pairs of character and attribute
  uint8_t border = 0;
  int cursor_row = 0;
  int cursor_column = 0;
  uint8_t cursor_start = 6;
  uint8_t cursor_end = 7;
};

ShownScreen ShownScreenOf(const zentrel::vpc::VirtualPc& pc);

// Hidden when the start line has bit 5 set or the cursor is off the page; a block when the shape
// covers more than two scan lines (the insert cursor, say) or wraps round; else an underline.
CursorShape CursorShapeOf(const ShownScreen& screen);

// Terminal columns per screen cell: 2 in 40-column modes so the page keeps its shape.
inline int CellWidth(int columns) { return columns < 80 ? 2 : 1; }

class Renderer {
 public:
  // Pre: `display` outlives the renderer.
  explicit Renderer(Display& display) : display_(display) {}

  // Draws what changed since the last draw; sends nothing when nothing did. Returns whether it
  // sent anything.
  bool Draw(const ShownScreen& screen);
  // The next Draw repaints the whole terminal (after a resize or a resume).
  void Invalidate();

 private:
  void DrawTooSmall(TerminalSize size, int width);
  void DrawBorder(TerminalSize size, int width, const CellLook& look);

  Display& display_;
  ScreenShadow shadow_;
  Damage damage_{};
  bool valid_ = false;
  bool too_small_ = false;
  TerminalSize size_{};
  zentrel::vpc::AdapterKind adapter_ = zentrel::vpc::AdapterKind::kColour;
  int columns_ = 0;
  uint8_t border_ = 0;
  CursorShape cursor_shape_ = CursorShape::kHidden;
  int cursor_row_ = -1;
  int cursor_column_ = -1;
};

}  // namespace zentrel::terminal::detail
