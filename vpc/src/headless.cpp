// The library's PC where a program installs none: a headless virtual PC that nobody sees, so
// tests and tools work with no set-up.
#include <zentrel/screenlib/pc_services.h>
#include <zentrel/vpc/virtual_pc.h>

zentrel::PcServices& zentrel::DefaultPcServices() {
  static zentrel::vpc::VirtualPc headless(zentrel::vpc::AdapterKind::kColour);
  return headless;
}
