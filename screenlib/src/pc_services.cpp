/*
 * Hands out the installed PC services, settling on the default if none is set by first use.
 */
#include <zentrel/screenlib/pc_services.h>

namespace zentrel {
namespace {

PcServices* installed = nullptr;

}  // namespace

PcServices& CurrentPcServices() {
  if (installed == nullptr) installed = &DefaultPcServices();
  return *installed;
}

// Keeps only the address, so `services` must outlive its use here.
void UsePcServices(PcServices& services) { installed = &services; }

}  // namespace zentrel
