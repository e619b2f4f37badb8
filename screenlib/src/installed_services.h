// The services the library's routines use, for the routines themselves: once installed, they are
// reached without a call, as every routine that touches video memory starts by asking for them.
#pragma once

#include <zentrel/screenlib/pc_services.h>

namespace zentrel::detail {

// Null until UsePcServices or the first CurrentPcServices installs them.
extern PcServices* installed_services;

inline PcServices& InstalledServices() {
  PcServices* services = installed_services;
  return services != nullptr ? *services : CurrentPcServices();
}

}  // namespace zentrel::detail
