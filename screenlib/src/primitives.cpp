#include "primitives.h"

#include <zentrel/screenlib/pc_services.h>
#include <zentrel/screenlib/video_state.h>

#include <algorithm>
#include <cstring>

#include "installed_pc.h"
#include "video_bus.h"

namespace zentrel::detail {
namespace {

// Burst and run sizes of the synchronised paths.
constexpr uint32_t kMoveBurstBytes = 500;
constexpr uint32_t kMoveRunBytes = 186;
constexpr uint32_t kFillBurstStores = 210;
constexpr uint32_t kFillRunStores = 187;

// A retrace wait gives up after about two frames of polling: where no colour adapter answers
// the status port, the library must not hang.
constexpr uint32_t kMaxStatusPolls = 16384;

template <typename Pc>
class MousePointerHidden {
 public:
  explicit MousePointerHidden(Pc& pc) : pc_(pc) { pc_.HideMousePointer(); }
  ~MousePointerHidden() { pc_.ShowMousePointer(); }
  MousePointerHidden(const MousePointerHidden&) = delete;
  MousePointerHidden& operator=(const MousePointerHidden&) = delete;

 private:
  Pc& pc_;
};

template <typename Pc>
void WaitWhileStatus(Pc& pc, uint8_t bit, bool set) {
  for (uint32_t polls = 0; polls < kMaxStatusPolls; ++polls) {
    if (((pc.ReadPort(kCrtStatusPort) & bit) != 0) != set) return;
  }
}

// One byte in a horizontal retrace: waiting first for the retrace to end makes the access start
// at the beginning of the next one.
template <typename Pc, typename Access>
void InHorizontalRetrace(Pc& pc, Access access) {
  WaitWhileStatus(pc, kStatusDisplayInactive, true);
  pc.DisableInterrupts();
  WaitWhileStatus(pc, kStatusDisplayInactive, false);
  access();
  pc.NoteVideoAccesses(1, 1);
  pc.EnableInterrupts();
}

// A whole burst of `count` accesses of `width` bytes at the start of a vertical retrace.
template <typename Pc, typename Burst>
void InVerticalRetrace(Pc& pc, uint32_t count, uint8_t width, Burst burst) {
  WaitWhileStatus(pc, kStatusVerticalRetrace, true);
  pc.DisableInterrupts();
  WaitWhileStatus(pc, kStatusVerticalRetrace, false);
  burst();
  pc.NoteVideoAccesses(count, width);
  pc.EnableInterrupts();
}

// One byte from `source` to `destination`, each moving by its own step afterwards.
void CopyByte(const VideoBus& bus, BytePlace& destination, int32_t destination_step,
              BytePlace& source, int32_t source_step) {
  const uint8_t value = source.in_video() ? bus.Read(source.offset) : *source.memory;
  if (destination.in_video()) {
    bus.Write(destination.offset, value);
    destination.offset = static_cast<uint16_t>(destination.offset + destination_step);
  } else {
    *destination.memory = value;
    destination.memory += destination_step;
  }
  if (source.in_video()) {
    source.offset = static_cast<uint16_t>(source.offset + source_step);
  } else {
    source.memory += source_step;
  }
}

// Copies `count` bytes one by one, in order, as the CPU would: the general case, byte by byte
// where a run leaves the buffer or its steps differ.
[[gnu::noinline]] void CopyBytesStepwise(const VideoBus& bus, BytePlace& destination,
                                         int32_t destination_step, BytePlace& source,
                                         int32_t source_step, uint32_t count) {
  uint8_t* to = DirectRun(bus, destination, count, destination_step);
  const uint8_t* from = DirectRun(bus, source, count, source_step);
  if (to != nullptr && from != nullptr) {
    for (uint32_t i = 0; i < count; ++i) {
      *to = *from;
      to += destination_step;
      from += source_step;
    }
    Advance(destination, count, destination_step);
    Advance(source, count, source_step);
    return;
  }
  for (uint32_t i = 0; i < count; ++i) {
    CopyByte(bus, destination, destination_step, source, source_step);
  }
}

// As CopyBytesStepwise. Runs that lie wholly in the buffer and step together by one byte are
// moved in one go where that gives the same bytes as the byte loop: it reads each byte before
// overwriting it unless it runs into its own output.
inline void CopyBytes(const VideoBus& bus, BytePlace& destination, int32_t destination_step,
                      BytePlace& source, int32_t source_step, uint32_t count) {
  if (destination_step == source_step && (destination_step == 1 || destination_step == -1)) {
    const bool forward = destination_step == 1;
    const uint32_t back = forward ? 0 : count - 1;  // from the run's last byte to its first
    uint8_t* to = DirectRun(bus, destination, count, destination_step);
    const uint8_t* from = DirectRun(bus, source, count, source_step);
    if (to != nullptr && from != nullptr) {
      if (SameAsByteLoop(to, from, count, forward)) {
        std::memmove(to - back, from - back, count);
        Advance(destination, count, destination_step);
        Advance(source, count, source_step);
        return;
      }
    }
  }
  CopyBytesStepwise(bus, destination, destination_step, source, source_step, count);
}

// The synchronised loops, kept out of line so the direct path stays small.

// Bursts of `burst` stores in a vertical retrace, then `run` single stores in horizontal
// retraces; a burst of 0 stores every byte singly.
template <typename Pc>
[[gnu::noinline]] uint16_t FillSynchronised(Pc& pc, const VideoBus& bus, uint16_t destination,
                                            uint32_t count, uint8_t value, int32_t step,
                                            uint32_t burst, uint32_t run) {
  uint32_t left = count;
  while (left > 0) {
    const uint32_t stores = std::min(burst, left);
    if (stores > 0) {
      left -= stores;
      InVerticalRetrace(pc, stores, 1,
                        [&] { destination = StoreBytes(bus, destination, stores, value, step); });
    }
    for (uint32_t singles = std::min(run, left); singles > 0; --singles, --left) {
      InHorizontalRetrace(pc, [&] { destination = StoreBytes(bus, destination, 1, value, step); });
    }
  }
  return destination;
}

// Bursts of 500 bytes moved as words in a vertical retrace, then 186 single bytes.
template <typename Pc>
[[gnu::noinline]] void MoveSynchronised(Pc& pc, const VideoBus& bus, BytePlace& destination,
                                        BytePlace& source, uint32_t count) {
  uint32_t left = count;
  while (left > 0) {
    const uint32_t burst = std::min(kMoveBurstBytes, left);
    left -= burst;
    const uint32_t words = burst / 2;
    InVerticalRetrace(pc, words, 2, [&] { CopyBytes(bus, destination, 1, source, 1, words * 2); });
    for (uint32_t singles = std::min(kMoveRunBytes, left); singles > 0; --singles, --left) {
      InHorizontalRetrace(pc, [&] { CopyByte(bus, destination, 1, source, 1); });
    }
  }
}

// Every byte in a horizontal retrace of its own.
template <typename Pc>
[[gnu::noinline]] void CopySynchronised(Pc& pc, const VideoBus& bus, BytePlace& destination,
                                        int32_t destination_step, BytePlace& source,
                                        int32_t source_step, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    InHorizontalRetrace(pc,
                        [&] { CopyByte(bus, destination, destination_step, source, source_step); });
  }
}

// The general road of both fill primitives, which differ only in their burst and run sizes.
uint16_t FillBytesGeneral(uint16_t destination, uint16_t count, uint8_t value, int16_t step,
                          uint8_t snow_check, uint16_t video_mode, uint32_t burst, uint32_t run) {
  return WithInstalledPc([&](auto& pc) -> uint16_t {
    MousePointerHidden hidden(pc);
    if (count == 0) return destination;
    const VideoBus bus(pc.VideoMemory());
    if (Synchronised(snow_check, video_mode)) {
      return FillSynchronised(pc, bus, destination, count, value, step, burst, run);
    }
    destination = StoreBytes(bus, destination, count, value, step);
    pc.NoteVideoAccesses(count, 1);
    return destination;
  });
}

}  // namespace

uint16_t CellOffset(uint16_t column, uint16_t row) {
  const uint16_t row_cells = VideoCols == 40 ? 40 : 80;
  return static_cast<uint16_t>((row * row_cells + column) * 2);
}

bool InTextMode() {
  const uint8_t mode = static_cast<uint8_t>(VideoMode);
  return mode < 4 || mode == 7;
}

CopyPlaces MoveCellsSync(BytePlace destination, BytePlace source, uint16_t count,
                         uint8_t snow_check, uint16_t video_mode) {
  return WithInstalledPc([&](auto& pc) -> CopyPlaces {
    MousePointerHidden hidden(pc);
    if (count == 0) return {destination, source};
    const VideoBus bus(pc.VideoMemory());
    if (Synchronised(snow_check, video_mode)) {
      MoveSynchronised(pc, bus, destination, source, count);
    } else {
      const uint32_t words = count / 2;
      CopyBytes(bus, destination, 1, source, 1, words * 2);
      pc.NoteVideoAccesses(words, 2);
    }
    return {destination, source};
  });
}

CopyPlaces PutBytesGeneral(uint16_t destination, BytePlace source, uint16_t count,
                           int16_t destination_step, int16_t direction, uint8_t snow_check,
                           uint16_t video_mode) {
  return WithInstalledPc([&](auto& pc) -> CopyPlaces {
    MousePointerHidden hidden(pc);
    BytePlace to = BytePlace::Video(destination);
    if (count == 0) return {to, source};
    const VideoBus bus(pc.VideoMemory());
    if (Synchronised(snow_check, video_mode)) {
      CopySynchronised(pc, bus, to, destination_step, source, direction, count);
    } else {
      CopyBytes(bus, to, destination_step, source, direction, count);
      pc.NoteVideoAccesses(count, 1);
    }
    return {to, source};
  });
}

GetPlaces GetBytesGeneral(uint8_t* destination, uint16_t source, uint16_t count,
                          int16_t source_step, uint8_t snow_check, uint16_t video_mode) {
  return WithInstalledPc([&](auto& pc) -> GetPlaces {
    MousePointerHidden hidden(pc);
    BytePlace to = BytePlace::Memory(destination);
    BytePlace from = BytePlace::Video(source);
    if (count == 0) return {destination, source};
    const VideoBus bus(pc.VideoMemory());
    if (Synchronised(snow_check, video_mode)) {
      CopySynchronised(pc, bus, to, 1, from, source_step, count);
    } else {
      CopyBytes(bus, to, 1, from, source_step, count);
      pc.NoteVideoAccesses(count, 1);
    }
    return {to.memory, from.offset};
  });
}

uint16_t FillBytesBurstGeneral(uint16_t destination, uint16_t count, uint8_t value, int16_t step,
                               uint8_t snow_check, uint16_t video_mode) {
  return FillBytesGeneral(destination, count, value, step, snow_check, video_mode, kFillBurstStores,
                          kFillRunStores);
}

uint16_t FillBytesSyncGeneral(uint16_t destination, uint16_t count, uint8_t value, int16_t step,
                              uint8_t snow_check, uint16_t video_mode) {
  return FillBytesGeneral(destination, count, value, step, snow_check, video_mode, 0, count);
}

}  // namespace zentrel::detail
