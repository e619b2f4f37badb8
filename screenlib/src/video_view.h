// Video memory as one library routine works on it: the bytes from VideoSeg:0, the path the
// routine's settings choose and the accounting it owes the PC. A routine opens one view when it
// starts; the direct path hands its accounting back in one piece when the view closes, the
// retrace-synchronised path access by access, as the beam must see it.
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
      : pc_(CurrentPcServices()), synchronised_(settings.synchronised()) {
    const ByteView memory = pc_.VideoMemory();
    memory_ = memory.data();
    size_ = static_cast<int64_t>(memory.size());
    base_ = int64_t{VideoSeg} * 16 - int64_t{kVideoMemoryBase};
  }
  // Settles what the routine still owes. Should that fail while another exception unwinds the
  // routine, the first one goes on.
  ~VideoView() noexcept(false) {
    try {
      Settle();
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
  void PointerHidden(uint32_t operations = 1) { pointer_pairs_ += operations; }
  // `times` runs of `count` accesses of `width` bytes on the direct path, one after another;
  // noted when the view closes.
  void Accessed(uint32_t count, uint8_t width, uint32_t times = 1) {
    if (count == 0 || times == 0) return;
    uint32_t run = run_count_;
    if (run == kMaxRuns) {
      Settle();
      run = 0;
    }
    runs_[run] = {count, width, times};
    run_count_ = run + 1;
  }
  // `times` groups of runs one after another, each group the runs of `group` (each as
  // Accessed(count, width, times) would note it) in order.
  void AccessedGroups(std::initializer_list<VideoAccessRun> group, uint32_t times) {
    if (times == 0) return;
    if (run_count_ + group.size() + 1 > kMaxRuns) Settle();
    uint32_t records = 0;
    for (const VideoAccessRun& run : group) {
      if (run.count == 0 || run.times == 0) continue;
      runs_[run_count_ + records] = run;
      ++records;
    }
    if (records == 0) return;
    run_count_ += records;
    if (times > 1) runs_[run_count_++] = VideoAccessRun::Repeat(records, times - 1);
  }

 private:
  static constexpr uint32_t kMaxRuns = 64;

  bool InBuffer(int64_t index) const { return index >= 0 && index < size_; }
  void Settle() {
    if (run_count_ == 0 && pointer_pairs_ == 0) return;
    const VideoWork work = {runs_, run_count_, pointer_pairs_};
    run_count_ = 0;
    pointer_pairs_ = 0;
    pc_.NoteVideoWork(work);
  }

  PcServices& pc_;
  bool synchronised_;
  uint8_t* memory_ = nullptr;
  int64_t size_ = 0;
  int64_t base_ = 0;
  uint32_t run_count_ = 0;
  VideoAccessRun runs_[kMaxRuns];
  // Apart from run_count_: stored separately, the two must not be loaded as one word.
  uint32_t pointer_pairs_ = 0;
};

}  // namespace zentrel::detail
