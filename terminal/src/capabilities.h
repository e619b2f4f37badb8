// The terminfo capabilities the output writer uses, read once from the terminal's entry so the
// writer never asks terminfo itself and tests can hand it any terminal they like. With the keys'
// tty_input.cpp, the only file that includes <term.h>, whose macros take ordinary words such as
// `columns` and `lines`.
#pragma once

#include <optional>
#include <string>

namespace zentrel::terminal::detail {

// Named by their terminfo names. Strings are as terminfo has them, parameters unexpanded and
// padding taken out; empty when the terminal lacks the capability.
struct Capabilities {
  // Cursor movement.
  std::string cup;   // row, column
  std::string home;  // row 0, column 0
  std::string hpa;   // column on the same row
  std::string vpa;   // row in the same column
  std::string cr;    // column 0
  std::string cuf1;  // one right
  std::string cub1;  // one left
  std::string cuf;   // count right
  std::string cub;   // count left
  // Screen.
  std::string clear;  // clears and homes the cursor
  std::string bel;
  // Attributes.
  std::string sgr0;   // all attributes off, colours too
  std::string op;     // the terminal's own colours
  std::string setaf;  // foreground, ANSI colour number
  std::string setab;  // background, ANSI colour number
  std::string bold;
  std::string smul;  // underline on
  std::string rmul;  // underline off
  std::string rev;
  // Cursor shape and keypad.
  std::string civis;  // hidden
  std::string cnorm;  // normal (an underline)
  std::string cvvis;  // very visible (a block)
  std::string ss;     // Ss, an extension: the cursor's style by number (DECSCUSR)
  std::string se;     // Se, an extension: the terminal's own cursor style back
  std::string smkx;   // the keypad sends what terminfo says it sends
  std::string rmkx;
  std::string xm;  // XM, an extension: the mouse modes the terminal's entry switches on
  // Automatic margins off and on, for the bottom right cell.
  std::string rmam;
  std::string smam;
  // Flags and numbers.
  bool am = false;    // writing the last column moves on to the next row...
  bool xenl = false;  // ...only once the next character comes, so where the cursor is is unsure
  bool msgr = false;  // moving with attributes on is safe
  int colors = 0;     // 0 when the terminal cannot set colours (no setaf)
  bool rgb = false;   // RGB or Tc, extensions: setaf and setab take direct colour too
  int width = 0;      // cols, 0 when unknown
  int height = 0;     // lines, 0 when unknown
};

// Loads the terminfo entry of `term_type` (nullptr: $TERM) as the current one and returns its
// capabilities; nothing when terminfo does not know the terminal. The entry stays loaded for the
// key lookups until UnloadTerminfo.
std::optional<Capabilities> LoadCapabilities(int fd, const char* term_type);
void UnloadTerminfo();

// The string capability `name` of the entry loaded, as terminfo has it; nothing when it lacks it.
std::optional<std::string> TerminfoString(const char* name);

// `bytes` without terminfo's padding ("$<5>", "$<2*/>"): delays for hardware terminals of long
// ago that terminals today neither need nor understand.
std::string WithoutPadding(const char* bytes);

// `capability` (padding already out) with its parameters filled in; empty when it is empty.
std::string Expand(const std::string& capability, int first, int second = 0);

}  // namespace zentrel::terminal::detail
