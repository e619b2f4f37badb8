#include <zentrel/vpc/crt_beam.h>

#include <algorithm>

namespace zentrel::vpc {

using T = BeamTimings;

uint64_t VisibleCyclesBefore(uint64_t cycle) {
  const uint64_t frames = cycle / T::kCyclesPerFrame;
  const uint64_t in_frame = cycle % T::kCyclesPerFrame;
  const uint64_t line = in_frame / T::kCyclesPerLine;
  const uint64_t in_line = in_frame % T::kCyclesPerLine;
  uint64_t visible = frames * T::kVisibleLines * T::kVisibleCyclesPerLine;
  visible += std::min(line, T::kVisibleLines) * T::kVisibleCyclesPerLine;
  if (line < T::kVisibleLines) visible += std::min(in_line, T::kVisibleCyclesPerLine);
  return visible;
}

uint8_t CrtBeam::StatusAt(uint64_t cycle) const {
  const uint64_t in_frame = cycle % T::kCyclesPerFrame;
  const uint64_t line = in_frame / T::kCyclesPerLine;
  const uint64_t in_line = in_frame % T::kCyclesPerLine;
  uint8_t status = 0;
  if (line >= T::kVisibleLines || in_line >= T::kVisibleCyclesPerLine) status |= 0x01;
  if (line >= T::kVerticalRetraceFirstLine &&
      line < T::kVerticalRetraceFirstLine + T::kVerticalRetraceLines) {
    status |= 0x08;
  }
  return status;
}

uint8_t CrtBeam::ReadStatus() {
  const uint8_t status = StatusAt(clock_);
  clock_ += T::kPortReadCycles;
  visible_known_ = false;
  ++status_reads_;
  return status;
}

namespace {

// Accesses of `cost` cycles that meet `visible` cycles of the visible area, rounded up.
template <uint64_t cost>
uint64_t AccessesIn(uint64_t visible) {
  return (visible + cost - 1) / cost;
}

}  // namespace

void CrtBeam::Access(const zentrel::VideoAccessRun* runs, uint32_t run_count,
                     bool interrupts_disabled) {
  uint64_t clock = clock_;
  uint64_t visible_before = visible_known_ ? visible_before_clock_ : VisibleCyclesBefore(clock);
  uint64_t snow = 0;
  uint64_t accesses = 0;
  for (uint32_t i = 0; i < run_count; ++i) {
    const uint32_t count = runs[i].count;
    if (count == 0) continue;
    const bool words = runs[i].width == 2;
    const uint64_t end = clock + count * (words ? T::kWordAccessCycles : T::kByteAccessCycles);
    // An access disturbs the picture when any of its cycles falls in the visible area; counting
    // by visible cycles keeps a long run O(1) and is exact for a single access.
    const uint64_t visible_before_end = VisibleCyclesBefore(end);
    const uint64_t visible = visible_before_end - visible_before;
    const uint64_t met = words ? AccessesIn<T::kWordAccessCycles>(visible)
                               : AccessesIn<T::kByteAccessCycles>(visible);
    const uint32_t run_snow = static_cast<uint32_t>(std::min<uint64_t>(count, met));
    if (logging_) {
      const uint8_t status = StatusAt(clock);
      log_.push_back({count, runs[i].width, interrupts_disabled, (status & 0x08) != 0,
                      (status & 0x01) != 0, run_snow});
    }
    clock = end;
    visible_before = visible_before_end;
    snow += run_snow;
    accesses += count;
  }
  clock_ = clock;
  visible_before_clock_ = visible_before;
  visible_known_ = true;
  snow_ += snow;
  accesses_ += accesses;
}

void CrtBeam::ClearCounters() {
  snow_ = 0;
  accesses_ = 0;
  status_reads_ = 0;
  log_.clear();
}

}  // namespace zentrel::vpc
