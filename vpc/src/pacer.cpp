/*
 * Measures how far the modelled PC, counted in CPU cycles, has run ahead of the wall clock since
 * both were last marked together.
 */
#include <zentrel/vpc/pacer.h>
#include <zentrel/vpc/pc_clock.h>

namespace zentrel::vpc {

PaceClock::duration DurationOf(uint64_t cycles) {
  const std::chrono::nanoseconds ns(
      static_cast<int64_t>(static_cast<double>(cycles) * 1e9 / zentrel::vpc::kCpuHz));
  return std::chrono::duration_cast<PaceClock::duration>(ns);
}

PaceClock::duration Pacer::Ahead(uint64_t cycles, PaceClock::time_point now) {
  const PaceClock::duration modelled = DurationOf(cycles - start_cycles_);
  const PaceClock::duration wall = now - start_;
  if (modelled <= wall) {
    // A PC level with the wall clock or behind it starts afresh.
    Start(cycles, now);
    return PaceClock::duration::zero();
  }
  return modelled - wall;
}

}  // namespace zentrel::vpc
