// RunInTerminal for C programs.
#include <terminal/run_in_terminal.h>
#include <terminal/terminal.h>

extern "C" int ZentrelRunInTerminal(const char* program_name, void (*program)(void)) {
  return terminal::RunInTerminal(program_name, [program](vpc::VirtualPc&) { program(); });
}
