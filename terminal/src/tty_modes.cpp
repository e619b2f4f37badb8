/*
 * Derives the program's terminal modes by editing a copy of the shell's, so flags not named here
 * carry over unchanged.
 */
#include "tty_modes.h"

namespace zentrel::terminal::detail {

termios ProgramModesOf(const termios& shell) {
  termios modes = shell;
  modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF);
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  modes.c_lflag |= ISIG;
  // With ICANON off, these two make a read return once one byte is there, with no timer.
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

}  // namespace zentrel::terminal::detail
