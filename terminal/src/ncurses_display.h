// The display on a real terminal, through ncursesw. The only file pair that draws with ncurses.
#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "display.h"

namespace terminal::detail {

class NcursesDisplay final : public Display {
 public:
  // Starts curses on the terminal open at `fd` (not taken over) as type `term_type` (nullptr:
  // $TERM), in the program's modes: no echo, keys byte by byte, Ctrl-S and Ctrl-Q as keys,
  // Ctrl-C, Ctrl-Z and Ctrl-\ as signals. The alternate screen is left at once so the screen
  // stays when the program ends. Nothing when terminfo does not know the terminal.
  static std::unique_ptr<NcursesDisplay> Open(int fd, const char* term_type);
  ~NcursesDisplay() override;

  bool has_colours() const { return colours_ > 0; }

  TerminalSize Size() override;
  void Invalidate() override;
  void Put(int row, int column, char32_t glyph, const CellLook& look) override;
  void PlaceCursor(int row, int column, CursorShape shape) override;
  void Flush() override;
  void Bell() override;

  // Takes the terminal's real size (a resize signal came).
  void Resize();
  // Gives the terminal back for a while (Ctrl-Z); the next Flush takes it again.
  void Suspend();
  // Gives the terminal back for good: its modes restored, the screen left as drawn and the
  // cursor at the start of the line below `cursor_row`, where a DOS prompt would come.
  void Leave(int cursor_row);

  // Bytes that put the terminal's attributes, cursor and keypad back, for a signal handler.
  const std::string& restore_bytes() const { return restore_bytes_; }

 private:
  NcursesDisplay(int fd, std::FILE* file, void* screen);
  short PairOf(short foreground, short background);
  void WriteRaw(const char* bytes);

  int fd_;
  std::FILE* file_;
  void* screen_;  // SCREEN*, kept opaque so this header needs no curses.h
  int colours_ = 0;
  short next_pair_ = 1;
  std::array<short, 256> pairs_{};  // pair number by foreground * 16 + background; 0: none yet
  CursorShape shape_ = CursorShape::kUnderline;
  bool left_ = false;
  std::string restore_bytes_;
};

}  // namespace terminal::detail
