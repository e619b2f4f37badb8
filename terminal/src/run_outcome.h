// How a run in the terminal ended, for the entry points that report more than a status.
#pragma once

#include <zentrel/terminal/terminal.h>

namespace zentrel::terminal::detail {

struct RunOutcome {
  int status;        // RunInTerminal's exit status
  bool input_ended;  // the terminal closed, or a signal ended the input, during the run
  int signal;        // the signal (SIGHUP, SIGINT, SIGQUIT, SIGTERM) that ended it, 0 for none
};

// `hung_up_status` is the exit status of a program that the run ends itself, because it went on
// asking for keys after the terminal closed with no signal.
RunOutcome RunWithOutcome(const char* program_name,
                          const std::function<void(zentrel::vpc::VirtualPc&)>& program,
                          const TerminalOptions& options = {}, int hung_up_status = 0);

}  // namespace zentrel::terminal::detail
