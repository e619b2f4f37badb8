// The video buffer as the primitives address it, and the small pieces both their inline common
// road (primitives.h) and their general road (primitives.cpp) are made of.
#pragma once

#include <zentrel/screenlib/pc_services.h>
#include <zentrel/screenlib/video_state.h>

#include <cstdint>
#include <cstring>
#include <span>

#include "installed_pc.h"

namespace zentrel::detail {

// One side of a copy: an offset in the video buffer, or the caller's memory.
struct BytePlace {
  uint8_t* memory = nullptr;  // null: the video buffer at `offset`
  uint16_t offset = 0;

  static BytePlace Video(uint16_t offset) { return {nullptr, offset}; }
  static BytePlace Memory(uint8_t* memory) { return {memory, 0}; }
  bool in_video() const { return memory == nullptr; }
};

// The video buffer as seen from VideoSeg:0 for the length of one call.
class VideoBus {
 public:
  explicit VideoBus(std::span<uint8_t> memory)
      : memory_(memory.data()),
        size_(static_cast<int64_t>(memory.size())),
        base_(int64_t{VideoSeg} * 16 - int64_t{kVideoMemoryBase}) {}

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

 private:
  bool InBuffer(int64_t index) const { return index >= 0 && index < size_; }

  uint8_t* memory_;
  int64_t size_;
  int64_t base_;
};

inline bool Synchronised(uint8_t snow_check, uint16_t video_mode) {
  return video_mode != 7 && snow_check != 0;
}

// Where `count` bytes `step` apart start in memory, if they may be touched there directly.
inline uint8_t* DirectRun(const VideoBus& bus, const BytePlace& place, uint32_t count,
                          int32_t step) {
  return place.in_video() ? bus.Run(place.offset, count, step) : place.memory;
}

inline void Advance(BytePlace& place, uint32_t count, int32_t step) {
  if (place.in_video()) {
    place.offset = static_cast<uint16_t>(place.offset + int64_t{step} * count);
  } else {
    place.memory += int64_t{step} * count;
  }
}

// Whether one block move of `count` bytes gives the bytes a byte loop gives: the loop reads each
// byte before overwriting it unless it runs into its own output. `to` and `from` are the first
// bytes the loop touches.
inline bool SameAsByteLoop(const uint8_t* to, const uint8_t* from, uint32_t count, bool forward) {
  const auto t = reinterpret_cast<uintptr_t>(to);
  const auto f = reinterpret_cast<uintptr_t>(from);
  return forward ? (t <= f || t >= f + count) : (t >= f || t + count <= f);
}

inline uint16_t StoreBytes(const VideoBus& bus, uint16_t destination, uint32_t count, uint8_t value,
                           int32_t step) {
  if (uint8_t* to = bus.Run(destination, count, step)) {
    if (step == 1) {
      std::memset(to, value, count);
    } else {
      for (uint32_t i = 0; i < count; ++i, to += step) *to = value;
    }
  } else {
    for (uint32_t i = 0; i < count; ++i) {
      bus.Write(static_cast<uint16_t>(destination + int64_t{step} * i), value);
    }
  }
  return static_cast<uint16_t>(destination + int64_t{step} * count);
}

// The common road of every primitive: the installed virtual PC, the direct path and a run that
// lies wholly in the buffer. Kept small and inline, with the mouse pointer hidden around the
// block operation; everything else takes the general road.
inline zentrel::vpc::VirtualPc* DirectVirtualPc(uint16_t count, uint8_t snow_check,
                                                uint16_t video_mode) {
  zentrel::vpc::VirtualPc* pc = installed_virtual_pc;
  if (pc == nullptr || count == 0 || Synchronised(snow_check, video_mode)) return nullptr;
  return pc;
}

}  // namespace zentrel::detail
