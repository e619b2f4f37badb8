// The pace of the PC a program was written for: its own time, counted in cycles of the 4.77 MHz
// CPU, is kept from running ahead of the wall clock, so work takes as long as it took on the PC
// and each step of it is seen. A PC that falls behind (a slow host, a key wait, which costs the
// PC no time) is not hurried to catch up: from there on it keeps the pace again.
#pragma once

#include <zentrel/vpc/adapter.h>

#include <chrono>
#include <cstdint>

namespace zentrel::terminal::detail {

using PaceClock = std::chrono::steady_clock;

// The timer's 1,193,182 Hz is a quarter of the CPU clock.
inline constexpr uint64_t kPcCyclesPerSecond = 4 * 1'193'182;

// The adapter's refresh: the colour adapter's frame of 262 lines of 304 cycles (59.9 a second),
// the monochrome display's 50 a second.
uint64_t FrameCycles(zentrel::vpc::AdapterKind adapter);
PaceClock::duration DurationOf(uint64_t cycles);

class Pacer {
 public:
  // The PC's time `cycles` stands at wall time `now`.
  void Start(uint64_t cycles, PaceClock::time_point now) {
    start_cycles_ = cycles;
    start_ = now;
  }
  // How far the PC's time `cycles` is ahead of the wall clock at `now`; never below zero, as a
  // PC that fell behind starts again from where it stands.
  PaceClock::duration Ahead(uint64_t cycles, PaceClock::time_point now);

 private:
  uint64_t start_cycles_ = 0;
  PaceClock::time_point start_{};
};

}  // namespace zentrel::terminal::detail
