// The timing harness: time-of-day readings around each timed call, their sum in hundredths of a
// second, and the report box.
#pragma once

#include <cstdint>

namespace scrtest {

// A time of day as GetTime stores it.
struct TimeRecord {
  int16_t hours;
  int16_t minutes;
  int16_t seconds;
  int16_t hundredths;
};

// The readings around the last timed call, and the sum over the current test.
extern TimeRecord StartTime;
extern TimeRecord StopTime;
extern int16_t TotalTime;

// StartTime, StopTime and TotalTime to 0.
void ResetTimer();

// What one call from `start` to `stop` adds to TotalTime. A call is taken to last less than a
// second, so only the hundredths count: a smaller stop reading wraps into the next second, and
// equal hundredths in different seconds count as one whole second.
int16_t ElapsedHundredths(const TimeRecord& start, const TimeRecord& stop);

// GetTime into `record`.
void ReadTime(TimeRecord& record);

// Times one call of `call` and adds it to TotalTime; nothing else lies between the readings.
template <typename Call>
void TimeOneCall(Call&& call) {
  ReadTime(StartTime);
  call();
  ReadTime(StopTime);
  TotalTime = static_cast<int16_t>(TotalTime + ElapsedHundredths(StartTime, StopTime));
}

// The report box for `times` repetitions: total, count and average per call, then a key wait.
// The window is left at the box's inside.
void ShowTiming(int16_t times);

}  // namespace scrtest
