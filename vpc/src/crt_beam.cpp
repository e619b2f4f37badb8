#include <zentrel/vpc/crt_beam.h>
#include <zentrel/vpc/pc_clock.h>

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
  EndRun();
  const uint8_t status = StatusAt(clock_);
  clock_ += ServiceCosts::kPortAccessCycles;
  ++status_reads_;
  return status;
}

uint64_t CrtBeam::StartOrLogAccess(uint64_t count, uint8_t width, bool interrupts_disabled) {
  if (count == 0) return 0;
  if (run_count_ == 0 || width != run_width_ || interrupts_disabled != run_interrupts_disabled_) {
    EndRun();
    run_start_ = clock_;
    run_width_ = width;
    run_interrupts_disabled_ = interrupts_disabled;
    if (logging_) {
      const uint8_t status = StatusAt(clock_);
      log_.push_back({0, width, interrupts_disabled, (status & kVerticalRetrace) != 0,
                      (status & kDisplayInactive) != 0, 0});
    }
  }
  const uint64_t cycles = count * T::AccessCycles(width);
  run_count_ += count;
  clock_ += cycles;
  accesses_ += count;
  if (logging_) {
    log_.back().count = run_count_;
    log_.back().snow = RunSnow();
  }
  return cycles;
}

// An access disturbs the picture when any of its cycles falls in the visible area. Counting the
// run's visible cycles, rounded up to whole accesses, keeps a long run a few operations and is
// exact for a single access.
uint64_t CrtBeam::RunSnow() const {
  if (run_count_ == 0) return 0;
  const uint64_t visible = VisibleCyclesBefore(clock_) - VisibleCyclesBefore(run_start_);
  return std::min(run_count_, AccessesTouched(visible, run_width_));
}

void CrtBeam::ClearCounters() {
  EndRun();
  snow_ = 0;
  accesses_ = 0;
  status_reads_ = 0;
  log_.clear();
}

}  // namespace zentrel::vpc
