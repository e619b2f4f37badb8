// Video memory as one library routine works on it: the bytes from VideoSeg:0, the path the
// routine's settings choose and the work it owes the PC. A routine opens one view when it starts
// and the view notes the routine's work to the PC in one call when it closes; the
// retrace-synchronised path notes its accesses one by one as it makes them, as the beam must
// see them.
#pragma once

#include <zentrel/screenlib/pc_services.h>
#include <zentrel/screenlib/video_state.h>

#include <cstdint>
#include <exception>
#include <type_traits>

#include "installed_services.h"

namespace zentrel::detail {

// The public variables a routine reads once, when it starts, to choose its path.
struct RoutineSettings {
  uint8_t snow_check;
  uint16_t video_mode;

  static RoutineSettings Current() { return {SnowCheck, VideoMode}; }
  // Accesses wait for the retrace on a colour mode with the snow check on.
  bool synchronised() const { return video_mode != 7 && snow_check != 0; }
};

// One side of a copy: an offset in the video buffer, or the caller's memory. The side a copy
// only reads is a SourcePlace, so a caller's const buffer goes in as it is.
template <typename Byte>
struct Place {
  Byte* memory = nullptr;  // null: the video buffer at `offset`
  uint16_t offset = 0;

  static Place Video(uint16_t offset) { return {nullptr, offset}; }
  static Place Memory(Byte* memory) { return {memory, 0}; }
  bool in_video() const { return memory == nullptr; }
  // Any place may be read from.
  operator Place<const Byte>() const requires(!std::is_const_v<Byte>) { return {memory, offset}; }
};
using BytePlace = Place<uint8_t>;
using SourcePlace = Place<const uint8_t>;

class VideoView {
 public:
  explicit VideoView(RoutineSettings settings)
      : pc_(InstalledServices()), synchronised_(settings.synchronised()) {
    const ByteView memory = pc_.VideoMemory();
    memory_ = memory.data();
    size_ = static_cast<int64_t>(memory.size());
    base_ = int64_t{VideoSeg} * 16 - int64_t{kVideoMemoryBase};
  }
  // Notes the routine's work. Should that fail while another exception unwinds the routine, the
  // first one goes on.
  ~VideoView() noexcept(false) {
    try {
      pc_.NoteVideoWork(work_);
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
  // Whether `bytes` bytes from `memory` share any byte with the video buffer.
  bool Overlaps(const uint8_t* memory, size_t bytes) const {
    const auto first = reinterpret_cast<uintptr_t>(memory);
    const auto buffer = reinterpret_cast<uintptr_t>(memory_);
    return first < buffer + static_cast<uintptr_t>(size_) && buffer < first + bytes;
  }

  // What the direct path did, noted when the view closes: `operations` block operations (each
  // with the mouse pointer hidden around it, a count of 0 included) ...
  void CountOperations(uint64_t operations) { work_.block_operations += operations; }
  // ... and `count` accesses of `width` bytes.
  void CountAccesses(uint64_t count, uint8_t width) {
    (width == 2 ? work_.word_accesses : work_.byte_accesses) += count;
  }

 private:
  bool InBuffer(int64_t index) const { return index >= 0 && index < size_; }

  PcServices& pc_;
  bool synchronised_;
  uint8_t* memory_ = nullptr;
  int64_t size_ = 0;
  int64_t base_ = 0;
  VideoWork work_ = {};
};

}  // namespace zentrel::detail
