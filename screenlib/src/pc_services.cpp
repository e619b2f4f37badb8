/*
 * Holds the pointer to the services in use: UsePcServices sets it without taking ownership, and
 * CurrentPcServices installs the default if it is null.
 */
#include <zentrel/screenlib/pc_services.h>

#include "installed_services.h"

namespace zentrel {

namespace detail {
PcServices* installed_services = nullptr;
}  // namespace detail

PcServices& CurrentPcServices() {
  if (detail::installed_services == nullptr) detail::installed_services = &DefaultPcServices();
  return *detail::installed_services;
}

void UsePcServices(PcServices& services) { detail::installed_services = &services; }

}  // namespace zentrel
