// What the renderer needs of a terminal: cells, a cursor and a bell. The terminfo display is the
// real one; tests record the calls.
#pragma once

#include "cell_look.h"

namespace zentrel::terminal::detail {

struct TerminalSize {
  int rows = 0;
  int columns = 0;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// The terminal cursor. The PC's shapes are scan-line ranges; a terminal offers little more than
// an underline or a block, so two scan lines or fewer show as the former.
enum class CursorShape { kHidden, kUnderline, kBlock };

class Display {
 public:
  virtual ~Display() = default;
  // The size the terminal has now.
  virtual TerminalSize Size() = 0;
  // Forgets what the terminal shows, so the next Flush repaints all of it.
  virtual void Invalidate() = 0;
  // Pre: 0 <= row < Size().rows and 0 <= column < Size().columns.
  virtual void Put(int row, int column, char32_t glyph, const CellLook& look) = 0;
  // Pre: row and column inside Size() unless the shape is kHidden.
  virtual void PlaceCursor(int row, int column, CursorShape shape) = 0;
  // Sends what was put since the last Flush.
  virtual void Flush() = 0;
  virtual void Bell() = 0;
  // Asks the terminal to take `size`, where it can be asked; a resize follows if it did.
  virtual void RequestSize(TerminalSize /*size*/) {}
};

}  // namespace zentrel::terminal::detail
