// How a run in the terminal ended, for the entry points that report more than a status.
#pragma once

#include <zentrel/terminal/terminal.h>

namespace zentrel::terminal::detail {

struct RunOutcome {
  int status;           // RunInTerminal's exit status
  bool input_ended;     // the terminal closed or hung up during the run
  bool hang_up_signal;  // it ended by SIGHUP, which ends a C++ run by that signal
};

RunOutcome RunWithOutcome(const char* program_name,
                          const std::function<void(zentrel::vpc::VirtualPc&)>& program);

}  // namespace zentrel::terminal::detail
