// scrtest in the user's terminal.
#include <zentrel/terminal/terminal.h>

#include "scrtest.h"

int main() { return zentrel::terminal::RunInTerminal("scrtest", scrtest::RunScrtest); }
