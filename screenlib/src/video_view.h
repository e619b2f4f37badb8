// Video memory as one library routine works on it: the bytes from VideoSeg:0, the path the
// routine's settings choose and the accounting it owes the PC. A routine opens one view when it
// starts; the direct path adds its accounting to the PC's backlog, which goes over when the view
// closes or, where the PC lets it wait, when it is full; the retrace-synchronised path notes
// its accounting access by access, as the beam must see it.
#pragma once

#include <zentrel/screenlib/pc_services.h>
#include <zentrel/screenlib/video_state.h>

#include <cstdint>
#include <exception>
#include <initializer_list>

namespace zentrel::detail {

// The public variables a routine reads once, when it starts, to choose its path.
struct RoutineSettings {
  uint8_t snow_check;
  uint16_t video_mode;

  static RoutineSettings Current() { return {SnowCheck, VideoMode}; }
  // Accesses wait for the retrace on a colour mode with the snow check on.
  bool synchronised() const { return video_mode != 7 && snow_check != 0; }
};

// One side of a copy: an offset in the video buffer, or the caller's memory.
struct BytePlace {
  uint8_t* memory = nullptr;  // null: the video buffer at `offset`
  uint16_t offset = 0;

  static BytePlace Video(uint16_t offset) { return {nullptr, offset}; }
  static BytePlace Memory(uint8_t* memory) { return {memory, 0}; }
  bool in_video() const { return memory == nullptr; }
};

class VideoView {
 public:
  explicit VideoView(RoutineSettings settings)
      : pc_(CurrentPcServices()),
        backlog_(pc_.video_backlog()),
        synchronised_(settings.synchronised()) {
    const ByteView memory = pc_.video_memory();
    memory_ = memory.data();
    size_ = static_cast<int64_t>(memory.size());
    base_ = int64_t{VideoSeg} * 16 - int64_t{kVideoMemoryBase};
  }
  // Hands the work over unless the PC lets it wait. Should that fail while another exception
  // unwinds the routine, the first one goes on.
  ~VideoView() noexcept(false) {
    try {
      Close();
    } catch (...) {
      if (std::uncaught_exceptions() == 0) throw;
    }
  }
  VideoView(const VideoView&) = delete;
  VideoView& operator=(const VideoView&) = delete;

  bool synchronised() const { return synchronised_; }
  PcServices& pc() const { return pc_; }

  // Bytes outside the buffer are dropped and read as FFh, as on an empty bus.
  uint8_t Read(uint16_t offset) const {
    const int64_t i = base_ + offset;
    return InBuffer(i) ? memory_[i] : 0xFF;
  }
  void Write(uint16_t offset, uint8_t value) const {
    const int64_t i = base_ + offset;
    if (InBuffer(i)) memory_[i] = value;
  }
  // The first byte of a run of `count` bytes `step` apart, when the whole run lies in the buffer
  // without wrapping its offset; otherwise null and the caller goes byte by byte.
  uint8_t* Run(uint16_t offset, uint32_t count, int32_t step) const {
    if (count == 0) return nullptr;
    const int64_t last_offset = int64_t{offset} + int64_t{step} * (count - 1);
    if (last_offset < 0 || last_offset > 0xFFFF) return nullptr;
    if (!InBuffer(base_ + offset) || !InBuffer(base_ + last_offset)) return nullptr;
    return memory_ + base_ + offset;
  }

  // The first byte of `rows` rows of `row_bytes` bytes each, `row_distance` apart from `start`,
  // when all of them lie in the buffer without their offsets wrapping; otherwise null.
  uint8_t* Rows(uint16_t start, uint32_t rows, uint32_t row_distance, uint32_t row_bytes) const {
    if (rows == 0 || row_bytes == 0) return nullptr;
    const uint64_t last = uint64_t{rows - 1} * row_distance + row_bytes - 1;
    if (last > 0xFFFF) return nullptr;
    return Run(start, 2, static_cast<int32_t>(last));
  }

  // Whether `bytes` bytes from `memory` share any byte with the video buffer.
  bool Overlaps(const uint8_t* memory, size_t bytes) const {
    const auto first = reinterpret_cast<uintptr_t>(memory);
    const auto buffer = reinterpret_cast<uintptr_t>(memory_);
    return first < buffer + static_cast<uintptr_t>(size_) && buffer < first + bytes;
  }

  // Block operations: the mouse pointer is hidden around each, also for a count of 0.
  void PointerHidden(uint32_t operations = 1) { backlog_.pointer_pairs += operations; }
  // `times` runs of `count` accesses of `width` bytes on the direct path, one after another.
  void Accessed(uint32_t count, uint8_t width, uint32_t times = 1) {
    if (count == 0 || times == 0) return;
    const VideoAccessRun runs[] = {{count, width, times}};
    AccessedRuns(runs);
  }
  // The runs of each record in turn, as Accessed notes them, in one step. The first joins the
  // backlog's last record when their runs are alike, as a routine called again and again
  // makes them; the others are stored as they come, even a record of no runs, which the PC
  // counts as nothing: a comparison or a test each would cost more than the beam's look.
  // An array, not a list: its length is known, so the loop unrolls.
  template <size_t kRuns>
  [[gnu::always_inline]] void AccessedRuns(const VideoAccessRun (&runs)[kRuns]) {
    static_assert(kRuns > 0 && kRuns <= VideoBacklog::kMaxRuns);
    if (backlog_.run_count + kRuns > VideoBacklog::kMaxRuns) pc_.SettleVideoBacklog();
    // The count stays local: the records' stores could change it for all the compiler knows.
    uint32_t records = backlog_.run_count;
    const VideoAccessRun& first = runs[0];
    VideoAccessRun* const last = records > 0 ? &backlog_.runs[records - 1] : nullptr;
    if (last != nullptr && last->count == first.count && last->width == first.width &&
        last->times <= UINT32_MAX - first.times) {
      last->times += first.times;
    } else {
      Put(records++, first);
    }
#pragma GCC unroll 16
    for (size_t i = 1; i < kRuns; ++i) Put(records++, runs[i]);
    backlog_.run_count = records;
  }
  // `times` groups of runs one after another, each group the runs of `group` (each as
  // Accessed(count, width, times) would note it) in order.
  void AccessedGroups(std::initializer_list<VideoAccessRun> group, uint32_t times) {
    if (times == 0) return;
    if (backlog_.run_count + group.size() + 1 > VideoBacklog::kMaxRuns) pc_.SettleVideoBacklog();
    // Records of their own, never joined to the one before: the repeat makes exactly these.
    uint32_t records = 0;
    for (const VideoAccessRun& run : group) {
      if (run.count == 0 || run.times == 0) continue;
      Put(backlog_.run_count + records, run);
      ++records;
    }
    if (records == 0) return;
    backlog_.run_count += records;
    if (times > 1) backlog_.runs[backlog_.run_count++] = VideoAccessRun::Repeat(records, times - 1);
  }

 private:
  bool InBuffer(int64_t index) const { return index >= 0 && index < size_; }
  // Field by field: a copy of the whole record would load the list's fields, just stored one
  // by one, as one word, which the CPU cannot forward from the stores.
  void Put(uint32_t at, const VideoAccessRun& run) {
    VideoAccessRun& record = backlog_.runs[at];
    record.count = run.count;
    record.width = run.width;
    record.times = run.times;
  }
  void Close() {
    if (pc_.allows_video_backlog() && ++backlog_.routines < VideoBacklog::kMaxRoutines) return;
    pc_.SettleVideoBacklog();
  }

  PcServices& pc_;
  VideoBacklog& backlog_;
  bool synchronised_;
  uint8_t* memory_ = nullptr;
  int64_t size_ = 0;
  int64_t base_ = 0;
};

}  // namespace zentrel::detail
