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
// end makes them start at the beginning of the next one. The PC hears of them before the next
// poll.
template <typename Accesses>
void InRetrace(PcServices& pc, uint8_t status_bit, uint32_t count, uint8_t width,
               Accesses accesses) {
  WaitWhileStatus(pc, status_bit, true);
  const InterruptsDisabled disabled(pc);
  WaitWhileStatus(pc, status_bit, false);
  accesses();
  pc.NoteVideoWork({width == 1 ? count : 0, width == 2 ? count : 0, 0});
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

// Where `count` bytes `step` apart start in memory, if they may be touched there directly.
template <typename Byte>
Byte* DirectRun(const VideoView& video, const Place<Byte>& place, uint32_t count, int32_t step) {
  return place.in_video() ? video.Run(place.offset, count, step) : place.memory;
}

template <typename Byte>
void Advance(Place<Byte>& place, uint32_t count, int32_t step) {
  if (place.in_video()) {
    place.offset = static_cast<uint16_t>(place.offset + int64_t{step} * count);
  } else {
    place.memory += int64_t{step} * count;
  }
}

// The place `count` bytes of `step` on. The whole-run primitives give their end positions so,
// from their arguments, rather than read back places a copy has just written piece by piece.
template <typename Byte>
Place<Byte> Advanced(Place<Byte> place, uint32_t count, int32_t step) {
  Advance(place, count, step);
  return place;
}

// One byte from `source` to `destination`, each moving by its own step afterwards.
void CopyByte(const VideoView& video, BytePlace& destination, int32_t destination_step,
              SourcePlace& source, int32_t source_step) {
  const uint8_t value = source.in_video() ? video.Read(source.offset) : *source.memory;
  if (destination.in_video()) {
    video.Write(destination.offset, value);
  } else {
    *destination.memory = value;
  }
  Advance(destination, 1, destination_step);
  Advance(source, 1, source_step);
}

// Whether one block move of `count` bytes leaves the bytes a byte loop leaves: the loop reads
// each byte before overwriting it unless it runs into its own output. `to` and `from` are the
// first bytes the loop touches.
bool SameAsByteLoop(const uint8_t* to, const uint8_t* from, uint32_t count, bool forward) {
  const auto t = reinterpret_cast<uintptr_t>(to);
  const auto f = reinterpret_cast<uintptr_t>(from);
  return forward ? (t <= f || t >= f + count) : (t >= f || t + count <= f);
}

// The byte loop on memory, in order. The steps of character and attribute images get loops of
// their own, which the compiler vectorises where the two runs do not overlap.
void CopyInOrder(uint8_t* to, int32_t to_step, const uint8_t* from, int32_t from_step,
                 uint32_t count) {
  if (to_step == 1 && from_step == 2) {
    for (uint32_t i = 0; i < count; ++i) to[i] = from[2 * i];
  } else if (to_step == 2 && from_step == 1) {
    for (uint32_t i = 0; i < count; ++i) to[2 * i] = from[i];
  } else {
    for (uint32_t i = 0; i < count; ++i, to += to_step, from += from_step) *to = *from;
  }
}

// Bursts of 500 bytes moved as words in a vertical retrace, then 186 single bytes.
void MoveSynchronised(VideoView& video, BytePlace& destination, SourcePlace& source,
                      uint32_t count) {
  uint32_t left = count;
  while (left > 0) {
    const uint32_t burst = std::min(kMoveBurstBytes, left);
    left -= burst;
    const uint32_t words = burst / 2;
    InVerticalRetrace(video.pc(), words, 2, [&] {
      CopyBytes(video, destination, 1, source, 1, words * 2);
      Advance(destination, words * 2, 1);
      Advance(source, words * 2, 1);
    });
    for (uint32_t singles = std::min(kMoveRunBytes, left); singles > 0; --singles, --left) {
      InHorizontalRetrace(video.pc(), [&] { CopyByte(video, destination, 1, source, 1); });
    }
  }
}

void CopySynchronised(VideoView& video, BytePlace& destination, int32_t destination_step,
                      SourcePlace& source, int32_t source_step, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    InHorizontalRetrace(
        video.pc(), [&] { CopyByte(video, destination, destination_step, source, source_step); });
  }
}

// A copy of `count` bytes, one block operation: synchronised byte by byte, or back to back.
void Copy(VideoView& video, BytePlace destination, int32_t destination_step, SourcePlace source,
          int32_t source_step, uint32_t count) {
  video.CountOperations(1);
  if (video.synchronised()) {
    CopySynchronised(video, destination, destination_step, source, source_step, count);
    return;
  }
  CopyBytes(video, destination, destination_step, source, source_step, count);
  video.CountAccesses(count, 1);
}

}  // namespace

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

void CopyBytes(const VideoView& video, BytePlace destination, int32_t destination_step,
               SourcePlace source, int32_t source_step, uint32_t count) {
  uint8_t* to = DirectRun(video, destination, count, destination_step);
  const uint8_t* from = DirectRun(video, source, count, source_step);
  if (to == nullptr || from == nullptr || count == 0) {
    for (uint32_t i = 0; i < count; ++i) {
      CopyByte(video, destination, destination_step, source, source_step);
    }
    return;
  }
  const bool together = destination_step == source_step;
  const bool forward = destination_step == 1;
  if (together && (forward || destination_step == -1) && SameAsByteLoop(to, from, count, forward)) {
    const uint32_t back = forward ? 0 : count - 1;  // from the run's last byte to its first
    std::memmove(to - back, from - back, count);
  } else {
    CopyInOrder(to, destination_step, from, source_step, count);
  }
}

CopyPlaces PutBytesSync(VideoView& video, uint16_t destination, SourcePlace source, uint16_t count,
                        int16_t destination_step, int16_t direction) {
  const BytePlace to = BytePlace::Video(destination);
  Copy(video, to, destination_step, source, direction, count);
  return {Advanced(to, count, destination_step), Advanced(source, count, direction)};
}

GetPlaces GetBytesSync(VideoView& video, uint8_t* destination, uint16_t source, uint16_t count,
                       int16_t source_step) {
  const SourcePlace from = SourcePlace::Video(source);
  Copy(video, BytePlace::Memory(destination), 1, from, source_step, count);
  return {destination + count, Advanced(from, count, source_step).offset};
}

CopyPlaces MoveCellsSync(VideoView& video, BytePlace destination, SourcePlace source,
                         uint16_t count) {
  video.CountOperations(1);
  if (video.synchronised()) {
    MoveSynchronised(video, destination, source, count);
    return {destination, source};
  }
  const uint32_t words = count / 2;
  CopyBytes(video, destination, 1, source, 1, words * 2);
  video.CountAccesses(words, 2);
  return {Advanced(destination, words * 2, 1), Advanced(source, words * 2, 1)};
}

}  // namespace zentrel::detail
