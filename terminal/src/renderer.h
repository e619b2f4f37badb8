// Draws the PC's shown screen on a Display: the page at the top left, two terminal columns per
// cell in 40-column modes, the border colour around it, and only what changed since last time.
// A terminal smaller than the page shows the part of it that holds the cursor, from the page's
// top left whenever the cursor allows.
#pragma once

#include <zentrel/vpc/virtual_pc.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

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
  // Characters with attribute bit 7 show (the first 16 frames of every 32) or are hidden in
  // their colours.
  bool blink_lit = true;
  // The mouse pointer's cell, drawn as (cell AND screen mask) XOR cursor mask over the page, the
  // cell a word with the attribute high; a row of -1 while the pointer is hidden.
  int pointer_row = -1;
  int pointer_column = -1;
  uint16_t pointer_screen_mask = 0xFFFF;
  uint16_t pointer_cursor_mask = 0;
};

// Whether blinking characters show in `frame` of the adapter's refresh: they blink every 16.
inline bool BlinkLitIn(uint64_t frame) { return frame / 16 % 2 == 0; }

ShownScreen ShownScreenOf(const zentrel::vpc::VirtualPc& pc);

// Hidden when the start line has bit 5 set or the cursor is off the page; a block when the shape
// covers more than two scan lines (the insert cursor, say) or wraps round; else an underline.
CursorShape CursorShapeOf(const ShownScreen& screen);

// Terminal columns per screen cell: 2 in 40-column modes so the page keeps its shape.
inline int CellWidth(int columns) { return columns < 80 ? 2 : 1; }

// Below this size even a part of the page is of no use: a message is shown instead.
inline constexpr TerminalSize kSmallestTerminal = {10, 40};

class Renderer {
 public:
  // Pre: `display` outlives the renderer.
  explicit Renderer(Display& display) : display_(display) {}

  // Draws what changed since the last draw; sends nothing when nothing did. Returns whether it
  // sent anything.
  bool Draw(const ShownScreen& screen);
  // The part of the page on the terminal, as of the last Draw, has a blinking character that
  // shows something: a glyph that is not blank.
  bool blinks() const { return blinks_; }
  // The next Draw repaints the whole terminal (after a resize or a resume).
  void Invalidate();

  // The screen is to be left behind for good: from the next Draw on, the page alone (its own
  // cells drawn where the edge markers stood) and the cursor left where it is, for whoever takes
  // the terminal next.
  void PrepareToLeave() {
    markers_ = false;
    cursor_ = false;
  }
  // The terminal shows the "too small" message, not the page.
  bool too_small() const { return too_small_; }
  // Terminal rows from the top to the last one that shows something (a glyph, a background
  // other than black, a marker), as of the last Draw of `screen`; 0 when all are blank.
  int RowsInUse(const ShownScreen& screen) const;

  // The page's cell (row, column) that terminal cell `row`, `column` shows, as of the last Draw;
  // beside or below the page, the nearest one in view. Nothing while no page is shown.
  std::optional<std::pair<int, int>> PageCellAt(int row, int column) const;

 private:
  // The part of the page on the terminal: page rows top.. and cells left.., rows × cells of them.
  struct Viewport {
    int top = 0;
    int left = 0;
    int rows = 0;
    int cells = 0;
    friend bool operator==(const Viewport&, const Viewport&) = default;
  };

  // An edge marker: where it stands on the terminal and what it shows.
  struct Marker {
    int row;
    int column;
    char32_t glyph;
  };

  Viewport Follow(const ShownScreen& screen, TerminalSize size) const;
  // Whether the last draw drew `shown` on a terminal of `size` and left nothing to send: a
  // program that polls for keys has the screen drawn at the adapter's rate, mostly unchanged.
  bool AsLastDrawn(const ShownScreen& shown, TerminalSize size) const;
  // Asks a terminal smaller than the page for the page's size, once for each size of page.
  void AskForPageSize(TerminalSize size, int columns);
  // Takes the layout of `screen` on a terminal of `size`; where it changed, everything is
  // forgotten and the border drawn afresh. Returns whether it changed.
  bool TakeLayout(const ShownScreen& screen, TerminalSize size);
  // Which rows in view blink: those changed, or `every_row`.
  void NoteBlinkingRows(const ShownScreen& shown, int rows_changed, bool every_row);
  // Draws the changed cells in view; returns whether there were any.
  bool DrawDamage(const ShownScreen& screen, int rows_changed);
  // The edge markers after any drawing, or the cells under them once the screen is being left;
  // returns whether anything has been drawn, `drew` included.
  bool DrawEdges(const ShownScreen& screen, bool drew);
  // Places the terminal's cursor where the PC's shows, after any drawing or where it changed;
  // returns whether it did.
  bool PlaceCursor(const ShownScreen& screen, bool drew);
  // `screen`'s cells as the terminal is to show them: blinking characters hidden when not lit.
  std::span<const uint8_t> SeenCells(const ShownScreen& screen);
  // Whether the part of page row `row` on the terminal has a blinking character that shows.
  bool RowBlinks(const ShownScreen& screen, int row) const;
  void DrawCell(const ShownScreen& screen, int row, int column);
  std::vector<Marker> Markers() const;
  void DrawMarkers(zentrel::vpc::AdapterKind adapter);
  void DrawUnderMarkers(const ShownScreen& screen);
  void DrawTooSmall(TerminalSize size);
  void DrawBorder(TerminalSize size, int page_width, const CellLook& look);

  Display& display_;
  ScreenShadow shadow_;
  ShownScreen drawn_;  // as of the last draw of the page; its cells are below
  std::vector<uint8_t> drawn_cells_;
  std::vector<uint8_t> seen_;                           // the cells with blinking characters hidden
  std::array<bool, zentrel::vpc::kRows> row_blinks_{};  // as of the last Draw, rows in view
  bool blinks_ = false;
  Damage damage_{};
  bool valid_ = false;
  bool too_small_ = false;
  bool markers_ = true;
  bool markers_shown_ = false;  // on the terminal now
  bool cursor_ = true;          // the terminal's cursor follows the PC's
  TerminalSize size_{};
  TerminalSize size_asked_{};
  Viewport view_{};
  zentrel::vpc::AdapterKind adapter_ = zentrel::vpc::AdapterKind::kColour;
  int columns_ = 0;
  uint8_t border_ = 0;
  CursorShape cursor_shape_ = CursorShape::kHidden;
  int cursor_row_ = -1;
  int cursor_column_ = -1;
};

}  // namespace zentrel::terminal::detail
