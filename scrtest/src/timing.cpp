// The timing harness and its report box.
#include "timing.h"

#include <zentrel/screenlib/fill.h>
#include <zentrel/screenlib/keyboard.h>
#include <zentrel/screenlib/strings.h>

#include <cstdio>

#include "common.h"

namespace scrtest {

TimeRecord StartTime;
TimeRecord StopTime;
int16_t TotalTime;

void ResetTimer() {
  StartTime = {};
  StopTime = {};
  TotalTime = 0;
}

// Only seconds and hundredths are compared. From 95 to 3 the difference is -92, and adding 100
// gives 8; from 40 to 40 in another second it is 0, which becomes 100.
int16_t ElapsedHundredths(const TimeRecord& start, const TimeRecord& stop) {
  const int difference = stop.hundredths - start.hundredths;
  const bool same_reading = stop.hundredths == start.hundredths && stop.seconds == start.seconds;
  if (stop.hundredths > start.hundredths || same_reading) return static_cast<int16_t>(difference);
  return static_cast<int16_t>(difference + 100);
}

// Signed and unsigned forms of one integer type may alias, so GetTime can write straight into the
// record's fields.
void ReadTime(TimeRecord& record) {
  // GetTime stores unsigned words; the record keeps them signed, as the totals are.
  GetTime(reinterpret_cast<uint16_t*>(&record.hours), reinterpret_cast<uint16_t*>(&record.minutes),
          reinterpret_cast<uint16_t*>(&record.seconds),
          reinterpret_cast<uint16_t*>(&record.hundredths));
}

// `times` must not be 0, because it divides the total.
void ShowTiming(int16_t times) {
  OpenBox(15, 10, 65, 14, kBoxAttr, true);
  char text[64];
  std::snprintf(text, sizeof text, "Total Time = %d", TotalTime);
  ColorMsg(17, 11, kBoxAttr, text);
  std::snprintf(text, sizeof text, "NTimes     = %d", times);
  ColorMsg(17, 12, kBoxAttr, text);
  // Integer division drops the fraction: a total of 100 over 80 calls shows 1.
  std::snprintf(text, sizeof text, "Average time = %d hundredths of a second", TotalTime / times);
  ColorMsg(17, 13, kBoxAttr, text);
  // Recolours columns 16 to 65 of the three text rows; the characters just written stay.
  for (uint16_t row = 11; row <= 13; ++row) FillRowAttr(16, row, 50, kBoxAttr);
  ColorMsg(18, 14, kPressAnyKeyAttr, " Press any key to continue... ");
  WaitForKey();
}

}  // namespace scrtest
