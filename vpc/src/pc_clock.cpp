/*
 * Converts between times of day and timer ticks by way of hundredths of a second, in whole
 * numbers.
 */
#include <zentrel/vpc/pc_clock.h>

namespace zentrel::vpc {
namespace {

constexpr uint64_t kHundredthsPerDay = 24ull * 60 * 60 * 100;

uint64_t HundredthsOfTicks(uint64_t ticks) { return ticks * kHundredthsPerDay / kTicksPerDay; }

}  // namespace

uint32_t TickOf(zentrel::TimeOfDay time) {
  const uint64_t hundredths =
      ((uint64_t{time.hours} * 60 + time.minutes) * 60 + time.seconds) * 100 + time.hundredths;
  // Multiplying comes first: dividing first would give 0 for any time before midnight.
  return static_cast<uint32_t>(hundredths * kTicksPerDay / kHundredthsPerDay % kTicksPerDay);
}

zentrel::TimeOfDay ModelledTimeOfDay(uint32_t start_tick, uint64_t cycles) {
  const uint64_t hundredths =
      (HundredthsOfTicks(start_tick) + HundredthsOfTicks(cycles / kCyclesPerTick)) %
      kHundredthsPerDay;
  // For example, 4,710,947 hundredths split into 13 h, 5 min, 9 s and 47.
  return {static_cast<uint8_t>(hundredths / 360'000), static_cast<uint8_t>(hundredths / 6000 % 60),
          static_cast<uint8_t>(hundredths / 100 % 60), static_cast<uint8_t>(hundredths % 100)};
}

}  // namespace zentrel::vpc
