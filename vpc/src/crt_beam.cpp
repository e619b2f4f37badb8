#include <zentrel/vpc/crt_beam.h>

#include <algorithm>

namespace zentrel::vpc {

using T = BeamTimings;

namespace {

constexpr uint64_t kVisibleCyclesPerFrame = T::kVisibleLines * T::kVisibleCyclesPerLine;
constexpr uint8_t kDisplayInactive = 0x01;  // horizontal or vertical retrace
constexpr uint8_t kVerticalRetrace = 0x08;

uint8_t StatusAt(uint64_t clock) {
  const uint64_t cycle = clock % T::kCyclesPerFrame;
  const uint64_t line = cycle / T::kCyclesPerLine;
  const uint64_t in_line = cycle % T::kCyclesPerLine;
  uint8_t status = 0;
  if (line >= T::kVisibleLines || in_line >= T::kVisibleCyclesPerLine) status |= kDisplayInactive;
  if (line >= T::kVerticalRetraceFirstLine &&
      line < T::kVerticalRetraceFirstLine + T::kVerticalRetraceLines) {
    status |= kVerticalRetrace;
  }
  return status;
}

// The accesses of `width` bytes that `cycles` cycles touch, rounded up. One division by a
// constant per width, so it is a multiplication.
uint64_t AccessesTouched(uint64_t cycles, uint8_t width) {
  if (width == 2) return (cycles + T::kWordAccessCycles - 1) / T::kWordAccessCycles;
  return (cycles + T::kByteAccessCycles - 1) / T::kByteAccessCycles;
}

}  // namespace

uint64_t VisibleCyclesBefore(uint64_t cycle) {
  const uint64_t frames = cycle / T::kCyclesPerFrame;
  // Within a frame the figures fit 32 bits.
  const auto in_frame = static_cast<uint32_t>(cycle - frames * T::kCyclesPerFrame);
  const uint32_t line = in_frame / T::kCyclesPerLine;
  const uint32_t in_line = in_frame - line * T::kCyclesPerLine;
  const uint32_t visible_lines = std::min<uint32_t>(line, T::kVisibleLines);
  const uint32_t in_visible_line =
      line < T::kVisibleLines ? std::min<uint32_t>(in_line, T::kVisibleCyclesPerLine) : 0;
  return frames * kVisibleCyclesPerFrame + visible_lines * T::kVisibleCyclesPerLine +
         in_visible_line;
}

uint8_t CrtBeam::ReadStatus() {
  const uint8_t status = StatusAt(clock_);
  set_clock(clock_ + T::kPortReadCycles);
  ++status_reads_;
  return status;
}

// An access disturbs the picture when any of its cycles falls in the visible area. Counting the
// run's visible cycles, rounded up to whole accesses, keeps a long run a few operations and is
// exact for a single access.
uint64_t CrtBeam::Access(uint64_t count, uint8_t width, bool interrupts_disabled) {
  if (count == 0) return 0;
  const uint64_t cost = T::AccessCycles(width);
  const uint64_t start = clock_;
  const uint64_t visible_before = visible_;
  set_clock(clock_ + count * cost);
  const uint64_t visible = visible_ - visible_before;
  const uint64_t snow = std::min(count, AccessesTouched(visible, width));
  snow_ += snow;
  accesses_ += count;
  if (logging_) Log(start, {count, width, interrupts_disabled, false, false, snow});
  return count * cost;
}

void CrtBeam::Log(uint64_t start, AccessRecord record) {
  const uint8_t status = StatusAt(start);
  record.vertical_retrace = (status & kVerticalRetrace) != 0;
  record.display_inactive = (status & kDisplayInactive) != 0;
  log_.push_back(record);
}

void CrtBeam::ClearCounters() {
  snow_ = 0;
  accesses_ = 0;
  status_reads_ = 0;
  log_.clear();
}

}  // namespace zentrel::vpc
