// The colour adapter's beam on a virtual clock. Nothing here waits in real time: the clock moves
// only when the CPU reads a port or touches video memory, so every retrace wait ends.
//
// Timings are those of a colour adapter in 80-column text on a 4.77 MHz PC, in CPU cycles: a scan
// line of 304 cycles with 213 visible, 262 lines a frame with 200 visible, vertical retrace on
// lines 224 to 239. A byte access to video memory costs 19 cycles and a word 38, so a burst of 210
// stores or 250 word moves fits the vertical blank after the retrace starts, and one access fits
// a horizontal retrace with room to spare.
#pragma once

#include <zentrel/screenlib/pc_services.h>

#include <cstdint>
#include <functional>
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
  static constexpr uint64_t kPortReadCycles = 12;  // IN AL,DX and the test and jump of a wait loop
  static constexpr uint64_t kByteAccessCycles = 19;
  static constexpr uint64_t kWordAccessCycles = 38;
  static constexpr uint64_t AccessCycles(uint8_t width) {
    return width == 2 ? kWordAccessCycles : kByteAccessCycles;
  }
};

// One run of video memory accesses as the beam saw it; kept when logging is on (tests).
struct AccessRecord {
  uint32_t count;
  uint8_t width;             // bytes per access
  bool interrupts_disabled;  // at the time of the run
  bool vertical_retrace;     // the beam was in vertical retrace when the run started
  bool display_inactive;     // status bit 0 was 1 when the run started
  uint32_t snow;             // accesses that met the visible area
};

// How a beam brings in the accesses that wait in its PC's backlog. It belongs to the beam it
// was set on: a copy of the beam has none (its PC is another), an assigned beam keeps its own;
// either way the beam copied from catches up first, so the copy starts from its whole count.
class BeamCatchUp {
 public:
  BeamCatchUp() = default;
  BeamCatchUp(const BeamCatchUp& other) { other(); }
  BeamCatchUp& operator=(const BeamCatchUp& other) {
    other();
    return *this;
  }
  void Set(const zentrel::VideoBacklog& pending, std::function<void()> catch_up) {
    pending_ = &pending;
    catch_up_ = std::move(catch_up);
  }
  // Inline and calling out only for work that waits: every reading of the beam comes here.
  void operator()() const {
    if (pending_ != nullptr && !pending_->empty()) catch_up_();
  }

 private:
  const zentrel::VideoBacklog* pending_ = nullptr;
  std::function<void()> catch_up_;
};

class CrtBeam {
 public:
  // Accesses the beam has yet to hear of may wait in `pending` (the PC's backlog of the
  // library's work): every reading or change of the beam first has `catch_up` bring them in.
  void set_catch_up(const zentrel::VideoBacklog& pending, std::function<void()> catch_up) {
    catch_up_.Set(pending, std::move(catch_up));
  }

  uint64_t clock() const {
    CatchUp();
    return frames_ * BeamTimings::kCyclesPerFrame + cycle_;
  }
  void set_clock(uint64_t cycles) {
    CatchUp();
    frames_ = cycles / BeamTimings::kCyclesPerFrame;
    cycle_ = static_cast<uint32_t>(cycles % BeamTimings::kCyclesPerFrame);
  }

  // Port 3DAh: bit 0 while display is inactive (any retrace), bit 3 in vertical retrace.
  uint8_t ReadStatus() {
    CatchUp();
    return ReadStatusCaughtUp();
  }
  // The same for a PC that has just brought in its backlog itself: the retrace waits read the
  // port thousands of times a call, and a second look at the backlog shows in their time.
  uint8_t ReadStatusCaughtUp();

  // Advances the clock by `count` accesses and counts those that met the visible area; gives
  // the cycles they took.
  uint64_t Access(uint32_t count, uint8_t width, bool interrupts_disabled) {
    const zentrel::VideoAccessRun run = {count, width, 1};
    return Access(&run, 1, interrupts_disabled);
  }
  // The same for runs made back to back (each record `times` over, a repeat making its group
  // again), each counted as a run of its own.
  uint64_t Access(const zentrel::VideoAccessRun* runs, uint32_t run_count,
                  bool interrupts_disabled);

  uint64_t snow() const {
    CatchUp();
    return snow_;
  }
  uint64_t accesses() const {
    CatchUp();
    return accesses_;
  }
  uint64_t status_reads() const {
    CatchUp();
    return status_reads_;
  }

  void set_logging(bool on) {
    CatchUp();
    logging_ = on;
  }
  const std::vector<AccessRecord>& log() const {
    CatchUp();
    return log_;
  }
  void ClearCounters();

 private:
  void CatchUp() const { catch_up_(); }

  // First: copied before the counts, so that they are complete.
  BeamCatchUp catch_up_;
  // The clock as whole frames and the cycle of the current one, as the beam works with it.
  uint64_t frames_ = 0;
  uint32_t cycle_ = 0;
  uint64_t snow_ = 0;
  uint64_t accesses_ = 0;
  uint64_t status_reads_ = 0;
  bool logging_ = false;
  std::vector<AccessRecord> log_;
};

// Cycles of [0, cycle) during which the beam draws the visible area.
uint64_t VisibleCyclesBefore(uint64_t cycle);

}  // namespace zentrel::vpc
