// The video memory primitives: every library access to video memory goes through them.
//
// Video positions are 16-bit byte offsets from VideoSeg:0 that wrap within the segment, as on the
// PC. A byte whose address falls outside the 64 KiB video buffer is dropped (a read gives FFh),
// so a run that leaves the buffer is clipped and nothing outside it is ever touched.
//
// Each block loop hides the mouse pointer for the whole call (also for a count of 0) and takes
// the retrace-synchronised path when video_mode is not 7 and snow_check is not 0. There,
// interrupts are disabled only inside one access or burst. Each returns its positions advanced
// past the last byte handled, for callers that draw in pieces.
#pragma once

#include <cstdint>
#include <cstring>

#include "video_bus.h"

namespace zentrel::detail {

// Offset of the cell at 0-based (column, row): rows of 40 cells when VideoCols is 40, else 80.
uint16_t CellOffset(uint16_t column, uint16_t row);

struct CopyPlaces {
  BytePlace destination;
  BytePlace source;
};

// Copies `count` bytes upwards (count is even: whole cells) between video memory and the
// caller's memory, as words; synchronised, in bursts of 500 bytes in a vertical retrace followed
// by 186 single bytes in horizontal retraces. An odd count leaves its last byte.
CopyPlaces MoveCellsSync(BytePlace destination, BytePlace source, uint16_t count,
                         uint8_t snow_check, uint16_t video_mode);

// Copies `count` bytes one at a time into video memory: after each byte the source moves by
// `direction` (+1 or -1) and the destination by `destination_step` (+2, +1, -2 or -1). The
// source may itself lie in video memory; every byte is read before the copy overwrites it.
inline CopyPlaces PutBytesSync(uint16_t destination, BytePlace source, uint16_t count,
                               int16_t destination_step, int16_t direction, uint8_t snow_check,
                               uint16_t video_mode);

// Stores `value` `count` times, the destination moving by `step` after each store; synchronised,
// in bursts of 210 stores in a vertical retrace followed by 187 in horizontal retraces.
inline uint16_t FillBytesBurst(uint16_t destination, uint16_t count, uint8_t value, int16_t step,
                               uint8_t snow_check, uint16_t video_mode);

// As FillBytesBurst, with one store per horizontal retrace when synchronised.
inline uint16_t FillBytesSync(uint16_t destination, uint16_t count, uint8_t value, int16_t step,
                              uint8_t snow_check, uint16_t video_mode);

struct GetPlaces {
  uint8_t* destination;
  uint16_t source;
};

// Copies `count` bytes out of video memory into a packed buffer: the destination moves +1, the
// source by `source_step` (+2 or +1) after each byte.
inline GetPlaces GetBytesSync(uint8_t* destination, uint16_t source, uint16_t count,
                              int16_t source_step, uint8_t snow_check, uint16_t video_mode);

// The text-mode guard: routines that touch video memory themselves do nothing when the low
// byte of VideoMode is 4 or more and not 7.
bool InTextMode();

// The general road of the four primitives above, out of line: the synchronised path, other PC
// services than the virtual PC, runs that leave the buffer or step unevenly.
CopyPlaces PutBytesGeneral(uint16_t destination, BytePlace source, uint16_t count,
                           int16_t destination_step, int16_t direction, uint8_t snow_check,
                           uint16_t video_mode);
uint16_t FillBytesBurstGeneral(uint16_t destination, uint16_t count, uint8_t value, int16_t step,
                               uint8_t snow_check, uint16_t video_mode);
uint16_t FillBytesSyncGeneral(uint16_t destination, uint16_t count, uint8_t value, int16_t step,
                              uint8_t snow_check, uint16_t video_mode);
GetPlaces GetBytesGeneral(uint8_t* destination, uint16_t source, uint16_t count,
                          int16_t source_step, uint8_t snow_check, uint16_t video_mode);

// Their common road, inline at every call site: the installed virtual PC, the direct path and a
// run that lies wholly in the buffer, with the mouse pointer hidden around one block operation.

inline uint16_t DirectFill(zentrel::vpc::VirtualPc& pc, uint16_t destination, uint16_t count,
                           uint8_t value, int16_t step) {
  const VideoBus bus(pc.VideoMemory());
  pc.HideMousePointer();
  destination = StoreBytes(bus, destination, count, value, step);
  pc.NoteVideoAccesses(count, 1);
  pc.ShowMousePointer();
  return destination;
}

inline uint16_t FillBytesBurst(uint16_t destination, uint16_t count, uint8_t value, int16_t step,
                               uint8_t snow_check, uint16_t video_mode) {
  if (zentrel::vpc::VirtualPc* pc = DirectVirtualPc(count, snow_check, video_mode)) {
    return DirectFill(*pc, destination, count, value, step);
  }
  return FillBytesBurstGeneral(destination, count, value, step, snow_check, video_mode);
}

inline uint16_t FillBytesSync(uint16_t destination, uint16_t count, uint8_t value, int16_t step,
                              uint8_t snow_check, uint16_t video_mode) {
  if (zentrel::vpc::VirtualPc* pc = DirectVirtualPc(count, snow_check, video_mode)) {
    return DirectFill(*pc, destination, count, value, step);
  }
  return FillBytesSyncGeneral(destination, count, value, step, snow_check, video_mode);
}

inline CopyPlaces PutBytesSync(uint16_t destination, BytePlace source, uint16_t count,
                               int16_t destination_step, int16_t direction, uint8_t snow_check,
                               uint16_t video_mode) {
  zentrel::vpc::VirtualPc* pc = DirectVirtualPc(count, snow_check, video_mode);
  if (pc != nullptr && destination_step == direction && (direction == 1 || direction == -1)) {
    const VideoBus bus(pc->VideoMemory());
    uint8_t* to = bus.Run(destination, count, direction);
    const uint8_t* from = DirectRun(bus, source, count, direction);
    if (to != nullptr && from != nullptr && SameAsByteLoop(to, from, count, direction == 1)) {
      const uint32_t back = direction == 1 ? 0 : count - 1;
      pc->HideMousePointer();
      std::memmove(to - back, from - back, count);
      pc->NoteVideoAccesses(count, 1);
      pc->ShowMousePointer();
      Advance(source, count, direction);
      return {BytePlace::Video(static_cast<uint16_t>(destination + direction * count)), source};
    }
  }
  return PutBytesGeneral(destination, source, count, destination_step, direction, snow_check,
                         video_mode);
}

inline GetPlaces GetBytesSync(uint8_t* destination, uint16_t source, uint16_t count,
                              int16_t source_step, uint8_t snow_check, uint16_t video_mode) {
  if (zentrel::vpc::VirtualPc* pc = DirectVirtualPc(count, snow_check, video_mode);
      pc != nullptr && source_step == 1) {
    if (const uint8_t* run = VideoBus(pc->VideoMemory()).Run(source, count, 1)) {
      pc->HideMousePointer();
      std::memcpy(destination, run, count);
      pc->NoteVideoAccesses(count, 1);
      pc->ShowMousePointer();
      return {destination + count, static_cast<uint16_t>(source + count)};
    }
  }
  return GetBytesGeneral(destination, source, count, source_step, snow_check, video_mode);
}

}  // namespace zentrel::detail
