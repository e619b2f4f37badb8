#include <zentrel/vpc/crt_beam.h>

#include <algorithm>
#include <numeric>

namespace zentrel::vpc {

using T = BeamTimings;

namespace {

constexpr uint32_t kCyclesPerFrame = static_cast<uint32_t>(T::kCyclesPerFrame);
constexpr uint32_t kCyclesPerLine = static_cast<uint32_t>(T::kCyclesPerLine);
constexpr uint32_t kVisibleLines = static_cast<uint32_t>(T::kVisibleLines);
constexpr uint32_t kVisibleCyclesPerLine = static_cast<uint32_t>(T::kVisibleCyclesPerLine);
constexpr uint32_t kVisibleCyclesPerFrame = kVisibleLines * kVisibleCyclesPerLine;

// x / divisor for x below 2^24 by one multiplication and shift; for 32-bit x the compiler must
// use a longer sequence with these divisors. Exact: the factor exceeds 2^40 / divisor by less
// than 1, so the error stays below x·divisor / 2^40 / divisor < 1 / divisor.
template <uint32_t divisor>
constexpr uint32_t DivideSmall(uint32_t x) {
  constexpr unsigned kShift = 40;
  constexpr uint64_t kFactor = ((uint64_t{1} << kShift) + divisor - 1) / divisor;
  return static_cast<uint32_t>((uint64_t{x} * kFactor) >> kShift);
}

// Cycles of [0, cycle) of one frame during which the beam draws the visible area, for every
// cycle of the frame, worked out when the program is compiled: a run's snow then costs a
// lookup at its end instead of the arithmetic.
class VisibleCycles {
 public:
  constexpr VisibleCycles() : before_() {
    uint32_t cycle = 0;
    for (uint32_t line = 0; line < T::kLinesPerFrame; ++line) {
      const uint32_t lines_before = std::min(line, kVisibleLines) * kVisibleCyclesPerLine;
      for (uint32_t in_line = 0; in_line < kCyclesPerLine; ++in_line, ++cycle) {
        const uint32_t in_visible_line =
            line < kVisibleLines ? std::min(in_line, kVisibleCyclesPerLine) : 0;
        before_[cycle] = static_cast<uint16_t>(lines_before + in_visible_line);
      }
    }
  }
  constexpr uint32_t Before(uint32_t cycle) const { return before_[cycle]; }

 private:
  static_assert(kVisibleCyclesPerFrame <= UINT16_MAX);
  uint16_t before_[kCyclesPerFrame];
};

constinit const VisibleCycles kVisibleCycles;

// Cycles of [0, cycle) of one frame during which the beam draws the visible area.
uint32_t VisibleInFrame(uint32_t cycle) { return kVisibleCycles.Before(cycle); }

uint8_t StatusInFrame(uint32_t cycle) {
  const uint32_t line = cycle / kCyclesPerLine;
  const uint32_t in_line = cycle - line * kCyclesPerLine;
  uint8_t status = 0;
  if (line >= kVisibleLines || in_line >= kVisibleCyclesPerLine) status |= 0x01;
  if (line >= T::kVerticalRetraceFirstLine &&
      line < T::kVerticalRetraceFirstLine + T::kVerticalRetraceLines) {
    status |= 0x08;
  }
  return status;
}

// The cycle of the frame where the vertical blank starts: below it the visible lines.
constexpr uint32_t kVisibleLinesEnd = kVisibleLines * kCyclesPerLine;

// Where the beam is: whole frames drawn, the cycle of the current one and the visible cycles
// of the frame before it.
struct BeamPlace {
  uint64_t frames;
  uint32_t cycle;
  uint32_t visible;

  static BeamPlace In(uint64_t frames, uint32_t cycle) {
    return {frames, cycle, VisibleInFrame(cycle)};
  }
};

// One run of `count` accesses of `cost` cycles from `place`, which moves past it; gives the
// accesses that met the visible area. An access disturbs the picture when any of its cycles
// falls in the visible area; counting by visible cycles keeps a long run O(1) and is exact for a
// single access. The visible cycles of a run never exceed its accesses' cycles. Inline, so the
// place stays in registers from run to run.
template <uint32_t cost>
[[gnu::always_inline]] inline uint32_t RunSnow(BeamPlace& place, uint32_t count) {
  const uint64_t length = uint64_t{count} * cost;
  if (length < kCyclesPerFrame) {
    // Passes at most one frame's end: all in 32 bits.
    uint32_t end = place.cycle + static_cast<uint32_t>(length);
    uint32_t visible = 0u - place.visible;  // the visible cycles before the end are added below
    if (end >= kCyclesPerFrame) [[unlikely]] {
      end -= kCyclesPerFrame;
      ++place.frames;
      visible += kVisibleCyclesPerFrame;
    }
    const uint32_t visible_end = VisibleInFrame(end);
    place.cycle = end;
    place.visible = visible_end;
    return DivideSmall<cost>(visible + visible_end + cost - 1);
  }
  const uint64_t end = place.cycle + length;
  const uint64_t frames_passed = end / kCyclesPerFrame;
  const BeamPlace after = BeamPlace::In(
      place.frames + frames_passed, static_cast<uint32_t>(end - frames_passed * kCyclesPerFrame));
  const uint64_t visible = frames_passed * kVisibleCyclesPerFrame + after.visible - place.visible;
  place = after;
  return std::min(count, static_cast<uint32_t>((visible + cost - 1) / cost));
}

// After how many runs of `length` cycles (less than a frame) the beam is again at the same cycle
// of a line.
uint32_t LinePeriod(uint32_t length) {
  return kCyclesPerLine / std::gcd(length % kCyclesPerLine, kCyclesPerLine);
}

// Snow of `times` units of work back to back from `place`, which moves past them; `unit(place)`
// gives the snow of one and moves the place past its `length` cycles. Two stretches are counted
// without going unit by unit: units wholly in the vertical blank meet nothing, and units wholly
// in the visible lines meet as many visible cycles as the unit `period` before them, since each
// starts at the same cycle of its line. The units that cross into or out of the blank, and all
// of them when a unit is a frame long or more, go one by one.
template <typename Unit>
[[gnu::always_inline]] inline uint64_t SnowOfUnits(BeamPlace& place, uint64_t length,
                                                   uint32_t times, Unit unit) {
  constexpr uint32_t kMaxPeriod = 16;
  uint64_t snow = 0;
  if (length == 0) return 0;
  if (length >= kCyclesPerFrame) {
    for (; times > 0; --times) snow += unit(place);
    return snow;
  }
  const uint32_t unit_length = static_cast<uint32_t>(length);
  const uint32_t period = LinePeriod(unit_length);
  const uint32_t period_length = period * unit_length;
  while (times > 0) {
    const uint32_t start = place.cycle;
    if (start >= kVisibleLinesEnd) {
      const uint32_t in_blank = std::min(times, (kCyclesPerFrame - start) / unit_length);
      if (in_blank > 0) {
        times -= in_blank;
        const uint32_t end = start + in_blank * unit_length;
        place = end == kCyclesPerFrame ? BeamPlace::In(place.frames + 1, 0)
                                       : BeamPlace{place.frames, end, kVisibleCyclesPerFrame};
        continue;
      }
    } else if (period <= kMaxPeriod && times >= 2 * period &&
               start + 2 * period_length <= kVisibleLinesEnd) {
      const uint32_t in_lines = std::min(times, (kVisibleLinesEnd - start) / unit_length);
      // The snow of the first units of a period, as a running sum. Only what the loop writes is
      // set: clearing the whole array costs more than counting a short period.
      decltype(unit(place)) period_snow[kMaxPeriod + 1];
      period_snow[0] = 0;
      for (uint32_t u = 0; u < period; ++u) period_snow[u + 1] = period_snow[u] + unit(place);
      snow += uint64_t{in_lines / period} * period_snow[period] + period_snow[in_lines % period];
      times -= in_lines;
      place = BeamPlace::In(place.frames, start + in_lines * unit_length);
      continue;
    }
    snow += unit(place);
    --times;
  }
  return snow;
}

// Snow of `times` runs of `count` accesses back to back from `place`, which moves past them.
template <uint32_t cost>
[[gnu::always_inline]] inline uint64_t SnowOfRuns(BeamPlace& place, uint32_t count,
                                                  uint32_t times) {
  // Few runs are quicker one by one.
  constexpr uint32_t kStretchFrom = 8;
  if (times < kStretchFrom) {
    uint64_t snow = 0;
    for (; times > 0; --times) snow += RunSnow<cost>(place, count);
    return snow;
  }
  return SnowOfUnits(place, uint64_t{count} * cost, times,
                     [count](BeamPlace& at) { return RunSnow<cost>(at, count); });
}

// A record's runs from `place`, which moves past them.
[[gnu::always_inline]] inline uint64_t RecordSnow(const zentrel::VideoAccessRun& run,
                                                  BeamPlace& place) {
  return run.width == 2 ? SnowOfRuns<T::kWordAccessCycles>(place, run.count, run.times)
                        : SnowOfRuns<T::kByteAccessCycles>(place, run.count, run.times);
}

// The snow of the runs and where the beam is after them; and, where the runs were counted as
// they went, their accesses.
struct Counted {
  BeamPlace place;
  uint64_t snow;
  uint64_t accesses = 0;
};

// The group of records a repeat makes again, `repeat.times` over from `place`. Out of line and
// with the place passed by value: the loop over plain records keeps its place in registers.
[[gnu::noinline]] Counted RepeatSnow(const zentrel::VideoAccessRun& repeat, BeamPlace place) {
  const zentrel::VideoAccessRun* const group = &repeat - repeat.count;
  const auto group_snow = [&](BeamPlace & at) __attribute__((always_inline)) {
    uint64_t snow = 0;
    for (const zentrel::VideoAccessRun* run = group; run != &repeat; ++run) {
      if (run->count != 0) snow += RecordSnow(*run, at);
    }
    return snow;
  };
  const uint64_t length = zentrel::WeighVideoAccesses(
      group, repeat.count, [](uint8_t width) { return T::AccessCycles(width); });
  const uint64_t accesses =
      zentrel::WeighVideoAccesses(group, repeat.count, [](uint8_t) { return 1; });
  const uint64_t snow = SnowOfUnits(place, length, repeat.times, group_snow);
  return {place, snow, accesses * repeat.times};
}

// The runs without a log, counted as they go. The place is a local nothing else sees, so it
// stays in registers.
[[gnu::always_inline]] inline Counted QuietSnow(const zentrel::VideoAccessRun* runs,
                                                uint32_t run_count, BeamPlace place) {
  uint64_t snow = 0;
  uint64_t accesses = 0;
  for (const zentrel::VideoAccessRun* run = runs; run != runs + run_count; ++run) {
    // One run of bytes, the commonest record, straight to its snow (none for a count of 0).
    if (run->width == 1 && run->times == 1) {
      snow += RunSnow<T::kByteAccessCycles>(place, run->count);
      accesses += run->count;
      continue;
    }
    if (run->count == 0 || run->times == 0) continue;
    if (run->repeats()) {
      const Counted repeated = RepeatSnow(*run, place);
      place = repeated.place;
      snow += repeated.snow;
      accesses += repeated.accesses;
      continue;
    }
    snow += RecordSnow(*run, place);
    accesses += uint64_t{run->count} * run->times;
  }
  return {place, snow, accesses};
}

// Each run in turn, with its entry in the log.
template <uint32_t cost>
uint64_t LoggedRuns(const zentrel::VideoAccessRun& run, BeamPlace& place, bool interrupts_disabled,
                    std::vector<AccessRecord>& log) {
  uint64_t snow = 0;
  for (uint32_t time = 0; time < run.times; ++time) {
    const uint8_t status = StatusInFrame(place.cycle);
    const uint32_t run_snow = RunSnow<cost>(place, run.count);
    log.push_back({run.count, run.width, interrupts_disabled, (status & 0x08) != 0,
                   (status & 0x01) != 0, run_snow});
    snow += run_snow;
  }
  return snow;
}

Counted LoggedSnow(const zentrel::VideoAccessRun* runs, uint32_t run_count, BeamPlace place,
                   bool interrupts_disabled, std::vector<AccessRecord>& log) {
  uint64_t snow = 0;
  const auto logged = [&](const zentrel::VideoAccessRun& run) {
    if (run.count == 0) return;
    snow += run.width == 2 ? LoggedRuns<T::kWordAccessCycles>(run, place, interrupts_disabled, log)
                           : LoggedRuns<T::kByteAccessCycles>(run, place, interrupts_disabled, log);
  };
  for (const zentrel::VideoAccessRun* run = runs; run != runs + run_count; ++run) {
    if (!run->repeats()) {
      logged(*run);
      continue;
    }
    for (uint32_t time = 0; time < run->times; ++time) {
      for (const zentrel::VideoAccessRun* r = run - run->count; r != run; ++r) logged(*r);
    }
  }
  return {place, snow};
}

}  // namespace

uint64_t VisibleCyclesBefore(uint64_t cycle) {
  const uint64_t frames = cycle / kCyclesPerFrame;
  return frames * kVisibleCyclesPerFrame +
         VisibleInFrame(static_cast<uint32_t>(cycle - frames * kCyclesPerFrame));
}

uint8_t CrtBeam::ReadStatusCaughtUp() {
  const uint8_t status = StatusInFrame(cycle_);
  cycle_ += T::kPortReadCycles;
  if (cycle_ >= kCyclesPerFrame) {
    cycle_ -= kCyclesPerFrame;
    ++frames_;
  }
  ++status_reads_;
  return status;
}

uint64_t CrtBeam::Access(const zentrel::VideoAccessRun* runs, uint32_t run_count,
                         bool interrupts_disabled) {
  CatchUp();
  const uint64_t before = frames_ * T::kCyclesPerFrame + cycle_;
  const BeamPlace start = BeamPlace::In(frames_, cycle_);
  Counted counted;
  if (logging_) {
    counted = LoggedSnow(runs, run_count, start, interrupts_disabled, log_);
    counted.accesses = zentrel::WeighVideoAccesses(runs, run_count, [](uint8_t) { return 1; });
  } else {
    counted = QuietSnow(runs, run_count, start);
  }
  frames_ = counted.place.frames;
  cycle_ = counted.place.cycle;
  snow_ += counted.snow;
  accesses_ += counted.accesses;
  return frames_ * T::kCyclesPerFrame + cycle_ - before;
}

void CrtBeam::ClearCounters() {
  CatchUp();
  snow_ = 0;
  accesses_ = 0;
  status_reads_ = 0;
  log_.clear();
}

}  // namespace zentrel::vpc
