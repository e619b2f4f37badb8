// The terminal modes the program runs in, made from those the user had.
#pragma once

#include <termios.h>

namespace zentrel::terminal::detail {

// `shell` with no echo, keys byte by byte as typed (Enter as CR, 8-bit bytes whole), Ctrl-S,
// Ctrl-Q, Ctrl-V and Ctrl-O as keys, and Ctrl-C, Ctrl-Z and Ctrl-\ still signals. Output is
// left as it was: the writer never sends a newline while drawing.
termios ProgramModesOf(const termios& shell);

}  // namespace zentrel::terminal::detail
