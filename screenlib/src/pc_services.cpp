#include <zentrel/screenlib/pc_services.h>

namespace zentrel {
namespace detail {

PcServices* installed_pc_services = nullptr;

PcServices& InstallDefaultPcServices() {
  UsePcServices(DefaultPcServices());
  return *installed_pc_services;
}

}  // namespace detail

void UsePcServices(PcServices& services) { detail::installed_pc_services = &services; }

}  // namespace zentrel
