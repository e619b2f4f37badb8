#include <zentrel/vpc/crt_beam.h>

#include <algorithm>

namespace zentrel::vpc {

using T = BeamTimings;

namespace {

constexpr uint32_t kCyclesPerFrame = static_cast<uint32_t>(T::kCyclesPerFrame);
constexpr uint32_t kCyclesPerLine = static_cast<uint32_t>(T::kCyclesPerLine);
constexpr uint32_t kVisibleLines = static_cast<uint32_t>(T::kVisibleLines);
constexpr uint32_t kVisibleCyclesPerLine = static_cast<uint32_t>(T::kVisibleCyclesPerLine);
constexpr uint32_t kVisibleCyclesPerFrame = kVisibleLines * kVisibleCyclesPerLine;

// Cycles of [0, cycle) of one frame during which the beam draws the visible area.
uint32_t VisibleInFrame(uint32_t cycle) {
  const uint32_t line = cycle / kCyclesPerLine;
  const uint32_t in_line = cycle - line * kCyclesPerLine;
  const uint32_t in_visible_line =
      line < kVisibleLines ? std::min(in_line, kVisibleCyclesPerLine) : 0;
  return std::min(line, kVisibleLines) * kVisibleCyclesPerLine + in_visible_line;
}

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

// Accesses of `cost` cycles that meet `visible` cycles of the visible area, rounded up.
template <uint32_t cost>
uint32_t AccessesIn(uint64_t visible) {
  return static_cast<uint32_t>((visible + cost - 1) / cost);
}

}  // namespace

uint64_t VisibleCyclesBefore(uint64_t cycle) {
  const uint64_t frames = cycle / kCyclesPerFrame;
  return frames * kVisibleCyclesPerFrame +
         VisibleInFrame(static_cast<uint32_t>(cycle - frames * kCyclesPerFrame));
}

uint8_t CrtBeam::StatusAt(uint64_t cycle) const {
  return StatusInFrame(static_cast<uint32_t>(cycle % kCyclesPerFrame));
}

uint8_t CrtBeam::ReadStatus() {
  const uint8_t status = StatusAt(clock_);
  clock_ += T::kPortReadCycles;
  ++status_reads_;
  return status;
}

void CrtBeam::Access(const zentrel::VideoAccessRun* runs, uint32_t run_count,
                     bool interrupts_disabled) {
  // The beam's place in its frame, carried from run to run.
  uint64_t frames = clock_ / kCyclesPerFrame;
  uint32_t place = static_cast<uint32_t>(clock_ - frames * kCyclesPerFrame);
  uint32_t visible_before = VisibleInFrame(place);
  uint64_t snow = 0;
  uint64_t accesses = 0;
  for (const zentrel::VideoAccessRun* run = runs; run != runs + run_count; ++run) {
    const uint32_t count = run->count;
    const bool words = run->width == 2;
    for (uint32_t time = 0; time < run->times && count > 0; ++time) {
      uint64_t end =
          place + uint64_t{count} * (words ? T::kWordAccessCycles : T::kByteAccessCycles);
      // The place in the frame is carried from run to run; a run passes at most one frame's
      // end unless it is longer than a frame.
      uint64_t frames_passed = end >= kCyclesPerFrame ? 1 : 0;
      end -= frames_passed * kCyclesPerFrame;
      if (end >= kCyclesPerFrame) [[unlikely]] {
        frames_passed += end / kCyclesPerFrame;
        end %= kCyclesPerFrame;
      }
      const uint32_t visible_before_end = VisibleInFrame(static_cast<uint32_t>(end));
      // An access disturbs the picture when any of its cycles falls in the visible area; counting
      // by visible cycles keeps a long run O(1) and is exact for a single access.
      const uint64_t visible =
          frames_passed * kVisibleCyclesPerFrame + visible_before_end - visible_before;
      const uint32_t met = words ? AccessesIn<T::kWordAccessCycles>(visible)
                                 : AccessesIn<T::kByteAccessCycles>(visible);
      const uint32_t run_snow = std::min(count, met);
      if (logging_) {
        const uint8_t status = StatusInFrame(place);
        log_.push_back({count, run->width, interrupts_disabled, (status & 0x08) != 0,
                        (status & 0x01) != 0, run_snow});
      }
      frames += frames_passed;
      place = static_cast<uint32_t>(end);
      visible_before = visible_before_end;
      snow += run_snow;
      accesses += count;
    }
  }
  clock_ = frames * kCyclesPerFrame + place;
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
