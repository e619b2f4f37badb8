#include "primitives.h"

#include <zentrel/screenlib/pc_services.h>
#include <zentrel/screenlib/video_state.h>

#include <algorithm>
#include <cstring>

namespace zentrel::detail {
namespace {

// Burst and run sizes of the synchronised move.
constexpr uint32_t kMoveBurstBytes = 500;
constexpr uint32_t kMoveRunBytes = 186;

// A retrace wait gives up after about two frames of polling: where no colour adapter answers
// the status port, the library must not hang.
constexpr uint32_t kMaxStatusPolls = 16384;

// Interrupts off for one access or burst, and on again on every way out of it.
class InterruptsDisabled {
 public:
  explicit InterruptsDisabled(PcServices& pc) : pc_(pc) { pc_.DisableInterrupts(); }
  ~InterruptsDisabled() { pc_.EnableInterrupts(); }
  InterruptsDisabled(const InterruptsDisabled&) = delete;
  InterruptsDisabled& operator=(const InterruptsDisabled&) = delete;

 private:
  PcServices& pc_;
};

void WaitWhileStatus(PcServices& pc, uint8_t bit, bool set) {
  for (uint32_t polls = 0; polls < kMaxStatusPolls; ++polls) {
    if (((pc.ReadPort(kCrtStatusPort) & bit) != 0) != set) return;
  }
}

// `count` accesses of `width` bytes at the start of a retrace: waiting first for the retrace to
// end makes them start at the beginning of the next one. The beam hears of them before the next
// poll.
template <typename Accesses>
void InRetrace(PcServices& pc, uint8_t status_bit, uint32_t count, uint8_t width,
               Accesses accesses) {
  WaitWhileStatus(pc, status_bit, true);
  const InterruptsDisabled disabled(pc);
  WaitWhileStatus(pc, status_bit, false);
  accesses();
  pc.NoteVideoAccesses(count, width);
}

// One byte in a horizontal retrace.
template <typename Access>
void InHorizontalRetrace(PcServices& pc, Access access) {
  InRetrace(pc, kStatusDisplayInactive, 1, 1, access);
}

// A whole burst of `count` accesses of `width` bytes in a vertical retrace.
template <typename Burst>
void InVerticalRetrace(PcServices& pc, uint32_t count, uint8_t width, Burst burst) {
  InRetrace(pc, kStatusVerticalRetrace, count, width, burst);
}

// One byte from `source` to `destination`, each moving by its own step afterwards.
void CopyByte(const VideoView& video, BytePlace& destination, int32_t destination_step,
              BytePlace& source, int32_t source_step) {
  const uint8_t value = source.in_video() ? video.Read(source.offset) : *source.memory;
  if (destination.in_video()) {
    video.Write(destination.offset, value);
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

// Bursts of 500 bytes moved as words in a vertical retrace, then 186 single bytes.
void MoveSynchronised(VideoView& video, BytePlace& destination, BytePlace& source, uint32_t count) {
  uint32_t left = count;
  while (left > 0) {
    const uint32_t burst = std::min(kMoveBurstBytes, left);
    left -= burst;
    const uint32_t words = burst / 2;
    InVerticalRetrace(video.pc(), words, 2,
                      [&] { CopyBytes(video, destination, 1, source, 1, words * 2); });
    for (uint32_t singles = std::min(kMoveRunBytes, left); singles > 0; --singles, --left) {
      InHorizontalRetrace(video.pc(), [&] { CopyByte(video, destination, 1, source, 1); });
    }
  }
}

}  // namespace

void CopyBytesStepwise(const VideoView& video, BytePlace& destination, int32_t destination_step,
                       BytePlace& source, int32_t source_step, uint32_t count) {
  uint8_t* to = DirectRun(video, destination, count, destination_step);
  const uint8_t* from = DirectRun(video, source, count, source_step);
  if (to != nullptr && from != nullptr) {
    // The steps of a character or attribute image get loops of their own. The gather reads
    // ahead of its stores, so it takes only runs that do not overlap; the others go in order.
    const auto t = reinterpret_cast<uintptr_t>(to);
    const auto f = reinterpret_cast<uintptr_t>(from);
    const bool apart = t + count <= f || f + 2 * uintptr_t{count} <= t;
    if (destination_step == 1 && source_step == 2 && apart) {
      GatherEveryOther(to, from, count);
    } else if (destination_step == 2 && source_step == 1) {
      ScatterEveryOther(to, from, count);
    } else {
      for (uint32_t i = 0; i < count; ++i) {
        *to = *from;
        to += destination_step;
        from += source_step;
      }
    }
    Advance(destination, count, destination_step);
    Advance(source, count, source_step);
    return;
  }
  for (uint32_t i = 0; i < count; ++i) {
    CopyByte(video, destination, destination_step, source, source_step);
  }
}

uint16_t FillSynchronised(VideoView& video, uint16_t destination, uint32_t count, uint8_t value,
                          int32_t step, FillPacing pacing) {
  uint32_t left = count;
  while (left > 0) {
    const uint32_t stores = std::min(pacing.burst, left);
    if (stores > 0) {
      left -= stores;
      InVerticalRetrace(video.pc(), stores, 1,
                        [&] { destination = StoreBytes(video, destination, stores, value, step); });
    }
    for (uint32_t singles = std::min(pacing.run, left); singles > 0; --singles, --left) {
      InHorizontalRetrace(video.pc(),
                          [&] { destination = StoreBytes(video, destination, 1, value, step); });
    }
  }
  return destination;
}

void CopySynchronised(VideoView& video, BytePlace& destination, int32_t destination_step,
                      BytePlace& source, int32_t source_step, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    InHorizontalRetrace(
        video.pc(), [&] { CopyByte(video, destination, destination_step, source, source_step); });
  }
}

CopyPlaces MoveCellsSync(VideoView& video, BytePlace destination, BytePlace source,
                         uint16_t count) {
  video.PointerHidden();
  if (video.synchronised()) {
    MoveSynchronised(video, destination, source, count);
  } else {
    const uint32_t words = count / 2;
    CopyBytes(video, destination, 1, source, 1, words * 2);
    video.Accessed(words, 2);
  }
  return {destination, source};
}

}  // namespace zentrel::detail
