// The virtual PC's own time, in CPU cycles of the 4.77 MHz PC the programs were written for, and
// the DOS time of day that follows it.
//
// What the work of the virtual PC costs, in those cycles:
// - a video memory access: 19 cycles a byte, 38 a word (the beam's figures, crt_beam.h), on
//   either adapter;
// - an I/O port read or write: 12; disabling or enabling interrupts: 2;
// - a BIOS or mouse driver service (video, keyboard, mouse): 200 for the interrupt, the dispatch,
//   the registers saved and the return, and beyond that
//   - setting a mode: one word store for every word of the adapter's memory it blanks;
//   - a scroll: one word access for every cell it moves or blanks;
//   - teletype output: 1,000 a character (it reads the cursor, writes the cell and moves the
//     cursor through services of its own), and a scroll when it reaches the bottom;
// - the DOS time of day: 400 (interrupt 21h dispatches through DOS's own tables);
// - a pass of an empty delay loop: 17 (a LOOP that jumps back to itself).
// The wait for a key costs its service call and nothing for the time spent waiting, so the same
// work always takes the same time, whoever types how fast.
#pragma once

#include <zentrel/screenlib/pc_services.h>

#include <cstdint>
#include <functional>

namespace zentrel::vpc {

struct ServiceCosts {
  static constexpr uint64_t kPortAccessCycles = 12;
  static constexpr uint64_t kInterruptFlagCycles = 2;
  static constexpr uint64_t kBiosCallCycles = 200;
  static constexpr uint64_t kTeletypeCycles = 1000;
  static constexpr uint64_t kDosTimeCycles = 400;
  static constexpr uint64_t kDelayLoopPassCycles = 17;
};

// The timer counts at 1,193,182 Hz, a quarter of the CPU clock's 4,772,728, and the BIOS counts
// one tick of the time of day every 65,536 of its counts: about 18.2 a second, 1,573,040 a day.
inline constexpr uint64_t kTimerHz = 1'193'182;
inline constexpr uint64_t kCyclesPerTimerCount = 4;
inline constexpr uint64_t kCpuHz = kCyclesPerTimerCount * kTimerHz;
inline constexpr uint64_t kCyclesPerTick = kCyclesPerTimerCount * 65536;
inline constexpr uint32_t kTicksPerDay = 1'573'040;

inline constexpr uint32_t kHundredthsPerDay = 24 * 60 * 60 * 100;

// `time` in hundredths since midnight, and back (round midnight).
uint32_t HundredthsOfDay(zentrel::TimeOfDay time);
zentrel::TimeOfDay TimeOfDayOf(uint64_t hundredths);

// A DOS clock for tests and scripted runs: its first reading is `start`, and every reading is
// `step` hundredths after the one before, round midnight.
std::function<zentrel::TimeOfDay()> SteppingClock(zentrel::TimeOfDay start, uint32_t step);

// The clock tick that `time` falls in, counted from midnight.
uint32_t TickOf(zentrel::TimeOfDay time);

// The time of day `cycles` after the start of tick `start_tick`, moving in whole ticks. The
// hundredths come from the ticks since the start, so the same work reads the same in every run.
zentrel::TimeOfDay ModelledTimeOfDay(uint32_t start_tick, uint64_t cycles);

}  // namespace zentrel::vpc
