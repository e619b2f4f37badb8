// The bytes that take a terminal from what it shows to what the renderer puts: a move only where
// the cursor is not already, an attribute change only where the attributes differ, glyphs in
// UTF-8. It knows the terminal only by its capabilities, so tests read its bytes without one.
// Colours are the colour adapter's own where the terminal takes direct colour (its RGB values),
// the nearest of the 256-colour palette where it has that, else the terminal's 16 or 8.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "capabilities.h"
#include "display.h"

namespace zentrel::terminal::detail {

// Writing the bottom right cell must not scroll the terminal. With automatic margins and the late
// wrap (xenl), as on every terminal of today, it cannot; with automatic margins alone the cell is
// written with the margins turned off (rmam, smam), and where the terminal cannot do that either,
// it is left undrawn: one blank cell in the corner beats a screen that jumps a line.
class OutputWriter {
 public:
  explicit OutputWriter(const Capabilities& caps);

  // Where rows end and which cell is the bottom right one.
  void SetSize(TerminalSize size);
  // Clears the terminal, in its own colours, with the cursor at the top left.
  void Clear();
  // Pre: row and column inside the size.
  void Put(int row, int column, char32_t glyph, const CellLook& look);
  // Pre: row and column inside the size unless the shape is kHidden (then they are ignored).
  // Where the terminal has a cursor style (Ss), the block and the underline are drawn as such.
  void PlaceCursor(int row, int column, CursorShape shape);
  void Bell() { out_ += caps_.bel; }
  void Append(std::string_view bytes) { out_ += bytes; }
  // The terminal was someone else's for a while: nothing is known of its cursor or attributes.
  void Forget();
  // Bytes that put the keypad, attributes and the cursor's visibility and style back as the
  // terminal had them: its own cursor style where it has a style by number (Ss), else Se.
  std::string RestoreBytes() const;
  // Leaves the terminal to whoever comes next (RestoreBytes) with the cursor at the start of
  // `row`, or on a new line below the last one when `row` is the height.
  void Leave(int row);

  // What to send since the last Sent.
  std::string_view bytes() const { return out_; }
  void Sent() { out_.clear(); }

 private:
  // Attributes as the terminal has them.
  struct Sgr {
    short foreground = -1;  // PC colour number; -1 for both: the terminal's own colours
    short background = -1;
    bool bold = false;
    bool underline = false;
    bool reverse = false;
    friend bool operator==(const Sgr&, const Sgr&) = default;
  };

  Sgr SgrOf(const CellLook& look) const;
  void SetSgr(const Sgr& want);
  bool At(int row, int column) const { return row == row_ && column == column_; }
  void MoveTo(int row, int column);
  void AdvancePast(int row, int column);

  Capabilities caps_;
  bool rmul_alone_;  // rmul turns underline off and leaves the other attributes on
  ColourDepth depth_ = ColourDepth::kEight;
  // The adapter's 16 colours, expanded once: the only colours cells use.
  std::array<std::string, 16> setaf_;
  std::array<std::string, 16> setab_;
  int width_ = 80;
  int height_ = 24;
  std::string out_;
  // The terminal cursor; row_ < 0 when unknown. column_ == width_: the last column was written
  // on a late-wrap terminal, so the next character goes to the start of the next row while the
  // cursor itself may be on either.
  int row_ = -1;
  int column_ = 0;
  std::optional<Sgr> sgr_;  // nothing when unknown
  std::optional<CursorShape> shape_;
};

}  // namespace zentrel::terminal::detail
