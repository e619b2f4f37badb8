// The display on a real terminal: its own modes, its size, and the output writer's bytes sent
// with one write per draw. Terminfo describes the terminal; nothing else stands in between.
#pragma once

#include <termios.h>

#include <memory>
#include <optional>
#include <string>

#include "capabilities.h"
#include "display.h"
#include "mouse_report.h"
#include "output_writer.h"

namespace zentrel::terminal::detail {

// Whether the COLORTERM variable's `colorterm` (may be null) says the terminal takes direct
// colour, whatever its terminfo entry says: "truecolor" or "24bit".
bool TakesDirectColour(const char* colorterm);

class TerminfoDisplay final : public Display {
 public:
  // Loads terminfo for the terminal open at `fd` (not taken over) as type `term_type` (nullptr:
  // $TERM), with direct colour where COLORTERM says so, and notes the terminal's modes; the
  // terminal itself is left alone until Start. Nothing when terminfo does not know the terminal or
  // `fd` is no terminal. One display at a time.
  static std::unique_ptr<TerminfoDisplay> Open(int fd, const char* term_type);
  // Gives the terminal back as Leave does, but with the cursor where it is, unless Leave did.
  ~TerminfoDisplay() override;
  TerminfoDisplay(const TerminfoDisplay&) = delete;
  TerminfoDisplay& operator=(const TerminfoDisplay&) = delete;

  bool has_colours() const { return caps_.colors > 0; }
  bool addresses_cursor() const { return !caps_.cup.empty(); }
  // The modes the terminal had at Open, which every way out puts back exactly.
  const termios& shell_modes() const { return shell_modes_; }
  // It speaks ECMA-48 control sequences, so it may be asked questions and switched to modes.
  bool speaks_ecma48() const { return caps_.cup.starts_with("\x1b["); }
  // The keyboard mode the terminal was asked for: `enter` goes out with the next flush and after
  // every stop, `leave` on every way out and before a stop, in the last-resort restore too.
  void UseKeyboardMode(const std::string& enter, const std::string& leave);
  // Asks for mouse reports from the next flush on, as the keyboard mode is asked for: again after
  // every stop, switched off on every way out and by the emergency restore too. Only once.
  void TakeMouse();
  int fd() const { return fd_; }

  // Takes the terminal: the last-resort restore armed with what gives it back, the program's
  // modes (ProgramModesOf), the keypad on, and a clear screen with the first Flush. The alternate
  // screen is never used, so the last screen stays when the program ends.
  void Start();

  TerminalSize Size() override { return size_; }
  void Invalidate() override { writer_.Clear(); }
  void Put(int row, int column, char32_t glyph, const CellLook& look) override {
    writer_.Put(row, column, glyph, look);
  }
  void PlaceCursor(int row, int column, CursorShape shape) override {
    writer_.PlaceCursor(row, column, shape);
  }
  void Flush() override { Send(); }
  // Rung at once: a tone starts in the middle of work, not at a draw.
  void Bell() override;
  // The window-size request (XTWINOPS 8), sent only to terminals that speak ECMA-48 control
  // sequences; the others have no such request, and those that ignore it simply stay as they are.
  // The size the terminal had before the first request is asked back on every way out and for
  // the time of a stop, unless the user has given the terminal a size of their own since.
  void RequestSize(TerminalSize size) override;

  // Takes the terminal's real size (a resize signal came).
  void Resize();
  // Gives the terminal back for a while (Ctrl-Z), the cursor on its last line.
  void Suspend();
  // Takes it again after a stop, whoever stopped the process, with its size asked for again
  // where it was; the caller redraws everything.
  void Resume();
  // Gives the terminal back for good: its modes restored, the screen left as drawn and the
  // cursor shown at the start of row `row`, or on a new line below the last when it is the height.
  void Leave(int row);

 private:
  TerminfoDisplay(int fd, const Capabilities& caps, const termios& shell_modes);
  // Sends the writer's bytes in one write.
  void Send();
  void EnterProgramModes();
  // Whether the terminal's size is as this display asked for it, or as it was before (a request
  // may be on its way), rather than one the user chose since.
  bool SizeIsOurs() const;
  // The request for the size the terminal had before the first request, where the size is ours.
  std::string SizeGivenBack() const;
  // Bytes that give the whole terminal back, its size and keyboard mode too, for the last resort.
  std::string RestoreBytes() const;
  // Arms the last-resort restore with what gives the terminal back as it stands now.
  void ArmRestore();

  int fd_;
  Capabilities caps_;
  OutputWriter writer_;
  termios shell_modes_;
  TerminalSize size_{};
  std::optional<TerminalSize> size_asked_;  // the last size asked for, if any
  TerminalSize size_found_{};               // the size before the first request
  bool size_given_back_ = false;            // for the time of a stop
  std::string keyboard_enter_;
  std::string keyboard_leave_;
  bool keyboard_taken_ = false;  // keyboard_enter_ sent and not left since
  MouseModes mouse_;             // empty until TakeMouse
  bool taken_ = false;
  bool left_ = false;
  bool armed_ = false;  // the last-resort restore is ours to disarm
};

}  // namespace zentrel::terminal::detail
