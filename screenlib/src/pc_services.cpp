#include <zentrel/screenlib/pc_services.h>

#include "installed_pc.h"

namespace zentrel {
namespace {

PcServices* installed = nullptr;

}  // namespace

namespace detail {
zentrel::vpc::VirtualPc* installed_virtual_pc = nullptr;
}  // namespace detail

PcServices& CurrentPcServices() {
  if (installed == nullptr) {
    // Without a front end the library draws on a PC that nobody sees: tests and tools work
    // with no set-up.
    static zentrel::vpc::VirtualPc headless(zentrel::vpc::AdapterKind::kColour);
    UsePcServices(headless);
  }
  return *installed;
}

void UsePcServices(PcServices& services) {
  installed = &services;
  detail::installed_virtual_pc = dynamic_cast<zentrel::vpc::VirtualPc*>(&services);
}

}  // namespace zentrel
