// The installed services seen as the virtual PC, when they are one. The video memory primitives
// then call it directly: its class is final, so the mouse counter, the memory and the beam are
// reached without a virtual call on every run of accesses.
#pragma once

#include <zentrel/screenlib/pc_services.h>
#include <zentrel/vpc/virtual_pc.h>

namespace zentrel::detail {

// Set by UsePcServices (and the default); null while other services are installed.
extern zentrel::vpc::VirtualPc* installed_virtual_pc;

// Calls `work` with the installed services: as a zentrel::vpc::VirtualPc& where they are one, else
// as PcServices&.
template <typename Work>
decltype(auto) WithInstalledPc(Work work) {
  if (installed_virtual_pc != nullptr) [[likely]]
    return work(*installed_virtual_pc);
  PcServices& services = CurrentPcServices();
  if (installed_virtual_pc != nullptr) return work(*installed_virtual_pc);  // the new default
  return work(services);
}

}  // namespace zentrel::detail
