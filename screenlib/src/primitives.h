// The video memory primitives: every library access to video memory goes through them, on the
// view the routine opened.
//
// Video positions are 16-bit byte offsets from VideoSeg:0 that wrap within the segment, as on the
// PC. A byte whose address falls outside the 64 KiB video buffer is dropped (a read gives FFh),
// so a run that leaves the buffer is clipped and nothing outside it is ever touched.
//
// Each primitive is one block operation: the mouse pointer is hidden around it (also for a count
// of 0). The suffix of a name says how the primitive keeps to the retrace on the synchronised
// path: Sync, one access per horizontal retrace (MoveCellsSync: bursts in the vertical retrace
// too); Burst, bursts in the vertical retrace, then single accesses. On the direct path the
// accesses are made back to back, in bulk (memset, memcpy, memmove and plain loops) where that
// leaves the bytes the byte loop leaves. Each returns its positions advanced past the last byte
// handled, for callers that draw in pieces.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "screen_row.h"
#include "video_view.h"

namespace zentrel::detail {

// Offset of the cell at 0-based (column, row), in the rows ScreenRow lays out.
inline uint16_t CellOffset(uint16_t column, uint16_t row) {
  const uint16_t row_cells = ScreenRow::Current().layout_cells();
  return static_cast<uint16_t>((row * row_cells + column) * 2);
}

// The text-mode guard: routines that touch video memory themselves do nothing when the low
// byte of VideoMode is 4 or more and not 7.
inline bool InTextMode() {
  const uint8_t mode = static_cast<uint8_t>(VideoMode);
  return mode < 4 || mode == 7;
}

struct CopyPlaces {
  BytePlace destination;
  SourcePlace source;
};

struct GetPlaces {
  uint8_t* destination;
  uint16_t source;
};

// How a fill keeps to the retrace on the synchronised path: `burst` stores in a vertical
// retrace, then `run` stores one per horizontal retrace; a burst of 0 stores every byte singly.
struct FillPacing {
  uint32_t burst;
  uint32_t run;
};
inline constexpr FillPacing kBurstPacing = {210, 187};
inline constexpr FillPacing kSinglePacing = {0, 0xFFFF};

// --- Work in memory, for the direct path ---

// A cell as the 16-bit word whose bytes lie in memory as the character, then the attribute.
inline uint16_t CellWord(uint8_t character, uint8_t attribute) {
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<uint16_t>(attribute << 8 | character);
  } else {
    return static_cast<uint16_t>(character << 8 | attribute);
  }
}

inline void StoreCell(uint8_t* to, uint16_t cell) { std::memcpy(to, &cell, 2); }

// `count` cells side by side from `to`, one at a time.
inline void StoreCellsSingly(uint8_t* to, size_t count, uint16_t cell) {
  for (size_t i = 0; i < count; ++i) StoreCell(to + 2 * i, cell);
}

// One cell repeated over a block, for runs of the cell side by side: a run of at least a block
// goes as copies of the block, in wide moves, the last copy overlapping the one before it where
// the run is no whole number of blocks, which stores the same cells again. A shorter run goes
// cell by cell. A routine that fills many runs builds the block once.
class CellBlock {
 public:
  static constexpr size_t kCells = 16;

  explicit CellBlock(uint16_t cell) : cell_(cell) { StoreCellsSingly(bytes_, kCells, cell); }

  // `count` cells from `to`.
  void Store(uint8_t* to, size_t count) const {
    if (count < kCells) {
      StoreCellsSingly(to, count, cell_);
      return;
    }
    size_t done = 0;
    for (; done + kCells <= count; done += kCells)
      std::memcpy(to + 2 * done, bytes_, sizeof bytes_);
    if (done < count) std::memcpy(to + 2 * (count - kCells), bytes_, sizeof bytes_);
  }

 private:
  uint16_t cell_;
  uint8_t bytes_[2 * kCells];
};

// `count` cells side by side from `to`; the block is built only for a run that uses it.
inline void StoreCells(uint8_t* to, size_t count, uint16_t cell) {
  if (count < CellBlock::kCells) {
    StoreCellsSingly(to, count, cell);
  } else {
    CellBlock(cell).Store(to, count);
  }
}

// `count` cells `step` bytes apart from `to` (a column).
inline void StoreCellsApart(uint8_t* to, size_t count, uint16_t cell, ptrdiff_t step) {
  for (size_t i = 0; i < count; ++i) StoreCell(to + step * static_cast<ptrdiff_t>(i), cell);
}

// `count` bytes 2 apart from `to`: the same byte of `count` cells side by side. Each cell but the
// last is rewritten whole with its other byte as it was, which leaves the same memory as byte
// stores and gives the compiler a loop it widens; the last cell's other byte may lie beyond the
// run, so that cell takes its byte alone.
inline void StoreEveryOther(uint8_t* to, size_t count, uint8_t value) {
  if (count == 0) return;
  const uint16_t kept = CellWord(0, 0xFF);
  const uint16_t stored = CellWord(value, 0);
  for (size_t i = 0; i + 1 < count; ++i) {
    uint16_t cell;
    std::memcpy(&cell, to + 2 * i, 2);
    cell = static_cast<uint16_t>((cell & kept) | stored);
    std::memcpy(to + 2 * i, &cell, 2);
  }
  to[2 * (count - 1)] = value;
}

// `count` bytes from `from` into the same byte of `count` cells side by side from `to`, cells
// rewritten whole as StoreEveryOther does; the two places do not overlap.
inline void CopyIntoEveryOther(uint8_t* to, const uint8_t* from, size_t count) {
  if (count == 0) return;
  const uint16_t kept = CellWord(0, 0xFF);
  for (size_t i = 0; i + 1 < count; ++i) {
    uint16_t cell;
    std::memcpy(&cell, to + 2 * i, 2);
    cell = static_cast<uint16_t>((cell & kept) | CellWord(from[i], 0));
    std::memcpy(to + 2 * i, &cell, 2);
  }
  to[2 * (count - 1)] = from[count - 1];
}

// `count` cells side by side from `to`: the characters from `text`, which lies elsewhere, each
// with `attribute`.
inline void StoreText(uint8_t* to, const uint8_t* text, size_t count, uint8_t attribute) {
  for (size_t i = 0; i < count; ++i) StoreCell(to + 2 * i, CellWord(text[i], attribute));
}

// Stores `value` `count` times from `destination`, `step` bytes apart; gives the offset after.
inline uint16_t StoreBytes(const VideoView& video, uint16_t destination, uint32_t count,
                           uint8_t value, int32_t step) {
  if (uint8_t* to = video.Run(destination, count, step)) {
    if (step == 1) {
      std::memset(to, value, count);
    } else if (step == 2) {
      StoreEveryOther(to, count, value);
    } else {
      for (uint32_t i = 0; i < count; ++i, to += step) *to = value;
    }
  } else {
    for (uint32_t i = 0; i < count; ++i) {
      video.Write(static_cast<uint16_t>(destination + int64_t{step} * i), value);
    }
  }
  return static_cast<uint16_t>(destination + int64_t{step} * count);
}

// Copies `count` bytes between places that do not overlap, each moving by its own step (1 or 2)
// after a byte.
inline void CopyApart(uint8_t* to, int32_t to_step, const uint8_t* from, int32_t from_step,
                      size_t count) {
  if (to_step == 1 && from_step == 1) {
    std::memcpy(to, from, count);
  } else if (to_step == 1) {
    for (size_t i = 0; i < count; ++i) to[i] = from[2 * i];
  } else {
    CopyIntoEveryOther(to, from, count);
  }
}

// Copies `count` bytes one at a time, in order, as the CPU would: after each byte the source
// moves by `source_step` and the destination by `destination_step`. Either side may lie in video
// memory; runs that lie wholly in the buffer go in bulk where that leaves the same bytes. The
// caller moves its places on.
void CopyBytes(const VideoView& video, BytePlace destination, int32_t destination_step,
               SourcePlace source, int32_t source_step, uint32_t count);

// --- The primitives ---

// The synchronised path of a fill.
uint16_t FillSynchronised(VideoView& video, uint16_t destination, uint32_t count, uint8_t value,
                          int32_t step, FillPacing pacing);

// Stores `value` `count` times, the destination moving by `step` after each store; when
// synchronised, paced as `pacing` says. FillBytesBurst and FillBytesSync are its two pacings.
inline uint16_t FillBytes(VideoView& video, uint16_t destination, uint16_t count, uint8_t value,
                          int16_t step, FillPacing pacing) {
  video.CountOperations(1);
  if (video.synchronised()) return FillSynchronised(video, destination, count, value, step, pacing);
  video.CountAccesses(count, 1);
  return StoreBytes(video, destination, count, value, step);
}

inline uint16_t FillBytesBurst(VideoView& video, uint16_t destination, uint16_t count,
                               uint8_t value, int16_t step) {
  return FillBytes(video, destination, count, value, step, kBurstPacing);
}
inline uint16_t FillBytesSync(VideoView& video, uint16_t destination, uint16_t count, uint8_t value,
                              int16_t step) {
  return FillBytes(video, destination, count, value, step, kSinglePacing);
}

// Two fills of `count` cells `step` apart (an even step): the characters from `destination`,
// then the attributes from the byte after it; two block operations, in that order. Returns
// where the character fill ended.
inline uint16_t FillCells(VideoView& video, uint16_t destination, uint16_t count, uint8_t character,
                          uint8_t attribute, int16_t step, FillPacing pacing) {
  const uint16_t attributes = static_cast<uint16_t>(destination + 1);
  uint8_t* to = video.synchronised() ? nullptr : video.Run(destination, count, step);
  if (to == nullptr || video.Run(attributes, count, step) == nullptr) {
    const uint16_t end = FillBytes(video, destination, count, character, step, pacing);
    FillBytes(video, attributes, count, attribute, step, pacing);
    return end;
  }
  // The two fills touch bytes of their own, so storing each cell whole gives the same memory.
  const uint16_t cell = CellWord(character, attribute);
  if (step == 2) {
    StoreCells(to, count, cell);
  } else {
    StoreCellsApart(to, count, cell, step);
  }
  video.CountOperations(2);
  video.CountAccesses(2 * uint32_t{count}, 1);
  return static_cast<uint16_t>(destination + int64_t{step} * count);
}

// Copies `count` bytes one at a time into video memory: after each byte the source moves by
// `direction` (+1 or -1) and the destination by `destination_step` (+2, +1, -2 or -1). The
// source may itself lie in video memory; every byte is read before the copy overwrites it.
CopyPlaces PutBytesSync(VideoView& video, uint16_t destination, SourcePlace source, uint16_t count,
                        int16_t destination_step, int16_t direction);

// Copies `count` bytes out of video memory into a packed buffer: the destination moves +1, the
// source by `source_step` (+2 or +1) after each byte.
GetPlaces GetBytesSync(VideoView& video, uint8_t* destination, uint16_t source, uint16_t count,
                       int16_t source_step);

// Copies `count` bytes upwards (count is even: whole cells) between video memory and the
// caller's memory, as words; synchronised, in bursts of 500 bytes in a vertical retrace followed
// by 186 single bytes in horizontal retraces. An odd count leaves its last byte.
CopyPlaces MoveCellsSync(VideoView& video, BytePlace destination, SourcePlace source,
                         uint16_t count);

// --- Rectangles on the direct path ---

// The rows a rectangle routine touches: `rows` rows `distance` bytes apart from `start`, each
// `bytes` long from the first byte touched to the last.
struct RowSpan {
  uint16_t start;
  uint32_t rows;
  uint16_t distance;
  uint32_t bytes;
};

// What a rectangle routine makes through the primitives, in all: block operations and byte
// accesses.
struct RectangleWork {
  uint64_t operations;
  uint64_t accesses;
};

// The first byte of the span's first row, when the direct path may work on every row in memory:
// all of them lie in the buffer without their offsets wrapping. Otherwise null, and the routine
// goes row by row through the primitives.
inline uint8_t* DirectRows(const VideoView& video, RowSpan span) {
  if (span.rows == 0 || span.bytes == 0) return nullptr;
  const uint64_t last = uint64_t{span.rows - 1} * span.distance + span.bytes - 1;
  if (last > 0xFFFF) return nullptr;
  return video.Run(span.start, 2, static_cast<int32_t>(last));
}

// The direct path's bulk form of a rectangle routine: `row(memory)` for each row of `span` in
// order, counted as `work`. False, with nothing done, where DirectRows gives no rows or on the
// synchronised path.
template <typename Row>
bool InBulk(VideoView& video, RowSpan span, RectangleWork work, Row row) {
  if (video.synchronised()) return false;
  uint8_t* memory = DirectRows(video, span);
  if (memory == nullptr) return false;
  for (uint32_t r = 0; r < span.rows; ++r, memory += span.distance) row(memory);
  video.CountOperations(work.operations);
  video.CountAccesses(work.accesses, 1);
  return true;
}

}  // namespace zentrel::detail
