// The library's PC where a program installs none: a headless virtual PC that nobody sees, so
// tests and tools work with no set-up.
#include <zentrel/screenlib/pc_services.h>

#include "headless_pc.h"

zentrel::vpc::VirtualPc& zentrel::vpc::detail::HeadlessPc() {
  static zentrel::vpc::VirtualPc headless(zentrel::vpc::AdapterKind::kColour);
  return headless;
}

zentrel::PcServices& zentrel::DefaultPcServices() { return zentrel::vpc::detail::HeadlessPc(); }
