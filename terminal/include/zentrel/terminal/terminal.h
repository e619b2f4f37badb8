// The terminal front end: shows a virtual PC in the user's terminal and feeds it the user's keys.
#pragma once

#include <zentrel/vpc/virtual_pc.h>

#include <functional>

namespace zentrel::terminal {

// How a program runs in the terminal.
struct TerminalOptions {
  // By default the virtual PC keeps the pace of the PC it models: its own time never runs ahead
  // of the wall clock by more than a frame, so work takes as long as it took on that PC and is
  // seen as it goes, at the adapter's refresh. Fast, it runs as fast as the host can.
  bool fast = false;
};

// Runs `program` on a virtual PC shown in the user's terminal and returns an exit status.
//
// The PC gets a colour adapter in mode 3 when the terminal has colours, else a monochrome adapter
// in mode 7, and is installed as the screen library's PC for the run. The program returns
// normally on Quit; when input ends (the terminal closes) GetKey returns ZENTREL_KEY_END_OF_INPUT
// and zentrel::GetKeyOrThrow throws zentrel::EndOfInput, which ends the run with status 0 as well.
// On SIGHUP, SIGINT, SIGQUIT and SIGTERM the terminal's modes are restored, the last screen stays
// visible and the input ends the same way; once the program has returned (it may save its data
// first) the call returns 128 + the signal's number, as the shell reports a program the signal
// ended. To end by the signal itself, the caller then does so (std::signal(n, SIG_DFL),
// std::raise(n)). One more Ctrl-C, SIGTERM or SIGQUIT after the first ends the process by that
// signal at once. On every way out the cursor is left at the start of the line below the last
// row that shows anything, and the keyboard mode the terminal was switched to is put back. Without
// a terminal (no controlling tty) it writes "<program_name>: needs a terminal" on standard error
// and returns 1; on a terminal that cannot address the cursor (TERM unset, unknown to terminfo, or
// without cup) it writes a one-line reason naming TERM and returns 1, before anything is drawn.
int RunInTerminal(const char* program_name,
                  const std::function<void(zentrel::vpc::VirtualPc&)>& program);
// RunInTerminal as `options` ask.
int RunInTerminal(const char* program_name,
                  const std::function<void(zentrel::vpc::VirtualPc&)>& program,
                  const TerminalOptions& options);

}  // namespace zentrel::terminal
