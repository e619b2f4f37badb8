// The colour adapter's beam on a virtual clock. Nothing here waits in real time: the clock moves
// only when the CPU reads a port or touches video memory, so every retrace wait ends.
//
// Timings are those of a colour adapter in 80-column text on a 4.77 MHz PC, in CPU cycles: a scan
// line of 304 cycles with 213 visible, 262 lines a frame with 200 visible, vertical retrace on
// lines 224 to 239. A byte access to video memory costs 19 cycles and a word 38, so a burst of 210
// stores or 250 word moves fits the vertical blank after the retrace starts, and one access fits
// a horizontal retrace with room to spare. A status read costs a port access (pc_clock.h).
#pragma once

#include <cstdint>
#include <vector>

namespace zentrel::vpc {

struct BeamTimings {
  static constexpr uint64_t kCyclesPerLine = 304;
  static constexpr uint64_t kVisibleCyclesPerLine = 213;
  static constexpr uint64_t kLinesPerFrame = 262;
  static constexpr uint64_t kVisibleLines = 200;
  static constexpr uint64_t kVerticalRetraceFirstLine = 224;
  static constexpr uint64_t kVerticalRetraceLines = 16;
  static constexpr uint64_t kCyclesPerFrame = kCyclesPerLine * kLinesPerFrame;
  static constexpr uint64_t kByteAccessCycles = 19;
  static constexpr uint64_t kWordAccessCycles = 38;
  static constexpr uint64_t AccessCycles(uint8_t width) {
    return width == 2 ? kWordAccessCycles : kByteAccessCycles;
  }
};

// One run of video memory accesses as the beam saw it; kept when logging is on (tests).
struct AccessRecord {
  uint64_t count;
  uint8_t width;             // bytes per access
  bool interrupts_disabled;  // at the time of the run
  bool vertical_retrace;     // the beam was in vertical retrace when the run started
  bool display_inactive;     // status bit 0 was 1 when the run started
  uint64_t snow;             // accesses that met the visible area
};

// Cycles of [0, cycle) during which the beam draws the visible area.
uint64_t VisibleCyclesBefore(uint64_t cycle);

class CrtBeam {
 public:
  uint64_t clock() const { return clock_; }
  void set_clock(uint64_t cycles) {
    EndRun();
    clock_ = cycles;
  }

  // Port 3DAh: bit 0 while display is inactive (any retrace), bit 3 in vertical retrace.
  uint8_t ReadStatus();

  // Advances the clock by `count` accesses of `width` bytes and gives the cycles they took.
  // Accesses of one width made back to back, with nothing else on the beam between them, are one
  // run, however many calls bring them; its snow is the accesses that met the visible area.
  uint64_t Access(uint64_t count, uint8_t width, bool interrupts_disabled) {
    if (run_count_ == 0 || width != run_width_ || interrupts_disabled != run_interrupts_disabled_ ||
        logging_) {
      return StartOrLogAccess(count, width, interrupts_disabled);
    }
    // The run under way goes on: the common case of a routine's note, kept to a few additions.
    const uint64_t cycles = count * BeamTimings::AccessCycles(width);
    run_count_ += count;
    clock_ += cycles;
    accesses_ += count;
    return cycles;
  }

  uint64_t snow() const { return snow_ + RunSnow(); }
  uint64_t accesses() const { return accesses_; }
  uint64_t status_reads() const { return status_reads_; }

  // With logging on, every run is kept in the log.
  void set_logging(bool on) {
    EndRun();
    logging_ = on;
  }
  const std::vector<AccessRecord>& log() const { return log_; }
  void ClearCounters();

 private:
  // Access when the accesses start a run of their own, or the log keeps them.
  uint64_t StartOrLogAccess(uint64_t count, uint8_t width, bool interrupts_disabled);
  // The snow of the run under way.
  uint64_t RunSnow() const;
  // Counts the run under way as done; the next access starts a run of its own.
  void EndRun() {
    snow_ += RunSnow();
    run_count_ = 0;
  }

  uint64_t clock_ = 0;
  // The run under way: `run_count_` accesses of `run_width_` bytes from `run_start_` to the clock.
  uint64_t run_start_ = 0;
  uint64_t run_count_ = 0;
  uint8_t run_width_ = 0;
  bool run_interrupts_disabled_ = false;
  uint64_t snow_ = 0;
  uint64_t accesses_ = 0;
  uint64_t status_reads_ = 0;
  bool logging_ = false;
  std::vector<AccessRecord> log_;
};

}  // namespace zentrel::vpc
