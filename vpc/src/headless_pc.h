// The headless virtual PC behind DefaultPcServices, for the hooks of a program's tests.
#pragma once

#include <zentrel/vpc/virtual_pc.h>

namespace zentrel::vpc::detail {

VirtualPc& HeadlessPc();

}  // namespace zentrel::vpc::detail
