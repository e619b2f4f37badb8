// The pace of the PC a program was written for: its own time, counted in cycles of its CPU, is
// kept from running ahead of the wall clock, so work takes as long as it took on the PC and each
// step of it is seen. A PC that falls behind (a slow host, a key wait, which costs the PC no time)
// is not hurried to catch up: from there on it keeps the pace again.
#pragma once

#include <chrono>
#include <cstdint>

namespace zentrel::vpc {

using PaceClock = std::chrono::steady_clock;

// The wall time that `cycles` of the PC's CPU take.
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

}  // namespace zentrel::vpc
