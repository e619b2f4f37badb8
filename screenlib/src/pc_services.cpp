#include <screenlib/pc_services.h>
#include <vpc/virtual_pc.h>

namespace zentrel {
namespace {

PcServices* installed = nullptr;

}  // namespace

PcServices& CurrentPcServices() {
  if (installed == nullptr) {
    // Without a front end the library draws on a PC that nobody sees: tests and tools work
    // with no set-up.
    static vpc::VirtualPc headless(vpc::AdapterKind::kColour);
    installed = &headless;
  }
  return *installed;
}

void UsePcServices(PcServices& services) { installed = &services; }

}  // namespace zentrel
