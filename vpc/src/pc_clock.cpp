/*
 * Converts between times of day, hundredths of a day and timer ticks, and builds clocks that move
 * by a fixed step or follow counted cycles. Hundredths are the common unit and wrap at midnight
 * when turned back into a time.
 */
#include <zentrel/vpc/pc_clock.h>

namespace zentrel::vpc {
namespace {

uint64_t HundredthsOfTicks(uint64_t ticks) { return ticks * kHundredthsPerDay / kTicksPerDay; }

}  // namespace

uint32_t HundredthsOfDay(zentrel::TimeOfDay time) {
  return ((time.hours * 60u + time.minutes) * 60u + time.seconds) * 100u + time.hundredths;
}

zentrel::TimeOfDay TimeOfDayOf(uint64_t hundredths) {
  hundredths %= kHundredthsPerDay;
  return {static_cast<uint8_t>(hundredths / 360'000), static_cast<uint8_t>(hundredths / 6000 % 60),
          static_cast<uint8_t>(hundredths / 100 % 60), static_cast<uint8_t>(hundredths % 100)};
}

std::function<zentrel::TimeOfDay()> SteppingClock(zentrel::TimeOfDay start, uint32_t step) {
  return [next = uint64_t{HundredthsOfDay(start)}, step]() mutable {
    const uint64_t now = next;
    // The start itself is the first reading; the step shows from the second.
    next = (next + step) % kHundredthsPerDay;
    return TimeOfDayOf(now);
  };
}

uint32_t TickOf(zentrel::TimeOfDay time) {
  return static_cast<uint32_t>(uint64_t{HundredthsOfDay(time)} * kTicksPerDay / kHundredthsPerDay %
                               kTicksPerDay);
}

zentrel::TimeOfDay ModelledTimeOfDay(uint32_t start_tick, uint64_t cycles) {
  // Each part rounds down by itself; TimeOfDayOf wraps a sum past midnight.
  return TimeOfDayOf(HundredthsOfTicks(start_tick) + HundredthsOfTicks(cycles / kCyclesPerTick));
}

}  // namespace zentrel::vpc
