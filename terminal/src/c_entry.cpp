// RunInTerminal for C programs.
#include <zentrel/terminal/run_in_terminal.h>
#include <zentrel/terminal/terminal.h>

extern "C" int ZentrelRunInTerminal(const char* program_name, void (*program)(void)) {
  return zentrel::terminal::RunInTerminal(program_name,
                                          [program](zentrel::vpc::VirtualPc&) { program(); });
}
