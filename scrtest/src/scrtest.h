// scrtest as a whole: start, menu loop and dispatch until Quit.
#pragma once

#include <zentrel/vpc/virtual_pc.h>

namespace scrtest {

// Runs scrtest on `pc`, which becomes the library's PC and the console's. Returns on Quit;
// zentrel::EndOfInput passes through when the keys run out.
void RunScrtest(zentrel::vpc::VirtualPc& pc);

}  // namespace scrtest
