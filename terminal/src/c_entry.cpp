// RunInTerminal for C programs.
#include <zentrel/terminal/run_in_terminal.h>

#include "run_outcome.h"

// Both C entry points lead to one RunWithOutcome call, whose outcome is folded into a single exit
// status.
extern "C" int ZentrelRunInTerminal(const char* program_name, void (*program)(void)) {
  return ZentrelRunInTerminalWith(program_name, program, nullptr);
}

extern "C" int ZentrelRunInTerminalWith(const char* program_name, void (*program)(void),
                                        const ZentrelTerminalOptions* options) {
  zentrel::terminal::TerminalOptions chosen;
  if (options != nullptr) chosen.fast = options->fast != 0;
  // The lambda drops the PC reference, since a C program takes no arguments.
  const zentrel::terminal::detail::RunOutcome outcome = zentrel::terminal::detail::RunWithOutcome(
      program_name, [program](zentrel::vpc::VirtualPc&) { program(); }, chosen,
      ZENTREL_RUN_HUNG_UP);
  if (outcome.status != 0) return outcome.status;
  // Tested before input_ended, because a signal ends the input too; SIGINT, number 2, gives 128 +
  // 2 = 130.
  if (outcome.signal != 0) return ZENTREL_RUN_SIGNALLED + outcome.signal;
  return outcome.input_ended ? ZENTREL_RUN_HUNG_UP : ZENTREL_RUN_RETURNED;
}
