// scrtest in the user's terminal.
#include <terminal/terminal.h>

#include "scrtest.h"

int main() { return terminal::RunInTerminal("scrtest", scrtest::RunScrtest); }
