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

namespace zentrel::detail {

// Offset of the cell at 0-based (column, row): rows of 40 cells when VideoCols is 40, else 80.
uint16_t CellOffset(uint16_t column, uint16_t row);

// One side of a copy: an offset in the video buffer, or the caller's memory.
struct BytePlace {
  uint8_t* memory = nullptr;  // null: the video buffer at `offset`
  uint16_t offset = 0;

  static BytePlace Video(uint16_t offset) { return {nullptr, offset}; }
  static BytePlace Memory(uint8_t* memory) { return {memory, 0}; }
  bool in_video() const { return memory == nullptr; }
};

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
CopyPlaces PutBytesSync(uint16_t destination, BytePlace source, uint16_t count,
                        int16_t destination_step, int16_t direction, uint8_t snow_check,
                        uint16_t video_mode);

// Stores `value` `count` times, the destination moving by `step` after each store; synchronised,
// in bursts of 210 stores in a vertical retrace followed by 187 in horizontal retraces.
uint16_t FillBytesBurst(uint16_t destination, uint16_t count, uint8_t value, int16_t step,
                        uint8_t snow_check, uint16_t video_mode);

// As FillBytesBurst, with one store per horizontal retrace when synchronised.
uint16_t FillBytesSync(uint16_t destination, uint16_t count, uint8_t value, int16_t step,
                       uint8_t snow_check, uint16_t video_mode);

struct GetPlaces {
  uint8_t* destination;
  uint16_t source;
};

// Copies `count` bytes out of video memory into a packed buffer: the destination moves +1, the
// source by `source_step` (+2 or +1) after each byte.
GetPlaces GetBytesSync(uint8_t* destination, uint16_t source, uint16_t count, int16_t source_step,
                       uint8_t snow_check, uint16_t video_mode);

// The text-mode guard: routines that touch video memory themselves do nothing when the low
// byte of VideoMode is 4 or more and not 7.
bool InTextMode();

}  // namespace zentrel::detail
