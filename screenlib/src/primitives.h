// The video memory primitives: every library access to video memory goes through them, on the
// view the routine opened.
//
// Video positions are 16-bit byte offsets from VideoSeg:0 that wrap within the segment, as on the
// PC. A byte whose address falls outside the 64 KiB video buffer is dropped (a read gives FFh),
// so a run that leaves the buffer is clipped and nothing outside it is ever touched.
//
// Each primitive is one block operation: the mouse pointer is hidden around it (also for a count
// of 0). On the view's synchronised path every access or burst waits for the retrace with
// interrupts disabled only inside it. The direct path does its work in bulk (16-bit stores,
// memcpy and memmove) and notes its runs of accesses as the byte loops would have made them.
// Each returns its positions advanced past the last byte handled, for callers that draw in
// pieces.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "video_view.h"

namespace zentrel::detail {

// Offset of the cell at 0-based (column, row): rows of 40 cells when VideoCols is 40, else 80.
inline uint16_t CellOffset(uint16_t column, uint16_t row) {
  const uint16_t row_cells = VideoCols == 40 ? 40 : 80;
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
  BytePlace source;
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

// Stores `value` `count` times, the destination moving by `step` after each store.
inline uint16_t FillBytes(VideoView& video, uint16_t destination, uint16_t count, uint8_t value,
                          int16_t step, FillPacing pacing);

// As FillBytes in bursts (FillBytesBurst) or singly (FillBytesSync) when synchronised.
inline uint16_t FillBytesBurst(VideoView& video, uint16_t destination, uint16_t count,
                               uint8_t value, int16_t step) {
  return FillBytes(video, destination, count, value, step, kBurstPacing);
}
inline uint16_t FillBytesSync(VideoView& video, uint16_t destination, uint16_t count, uint8_t value,
                              int16_t step) {
  return FillBytes(video, destination, count, value, step, kSinglePacing);
}

// Two fills of `count` cells `step` apart (an even step): the characters from `destination`,
// then the attributes from the byte after it; both block operations, in that order. Returns
// where the character fill ended.
inline uint16_t FillCells(VideoView& video, uint16_t destination, uint16_t count, uint8_t character,
                          uint8_t attribute, int16_t step, FillPacing pacing);

// Copies `count` bytes one at a time into video memory: after each byte the source moves by
// `direction` (+1 or -1) and the destination by `destination_step` (+2, +1, -2 or -1). The
// source may itself lie in video memory; every byte is read before the copy overwrites it.
// Synchronised, each byte in a horizontal retrace.
inline CopyPlaces PutBytesSync(VideoView& video, uint16_t destination, BytePlace source,
                               uint16_t count, int16_t destination_step, int16_t direction);

// Copies `count` bytes out of video memory into a packed buffer: the destination moves +1, the
// source by `source_step` (+2 or +1) after each byte.
inline GetPlaces GetBytesSync(VideoView& video, uint8_t* destination, uint16_t source,
                              uint16_t count, int16_t source_step);

// Copies `count` bytes upwards (count is even: whole cells) between video memory and the
// caller's memory, as words; synchronised, in bursts of 500 bytes in a vertical retrace followed
// by 186 single bytes in horizontal retraces. An odd count leaves its last byte.
CopyPlaces MoveCellsSync(VideoView& video, BytePlace destination, BytePlace source, uint16_t count);

// --- The pieces of the direct path, inline: each routine runs them once per row ---

// Where `count` bytes `step` apart start in memory, if they may be touched there directly.
inline uint8_t* DirectRun(const VideoView& video, const BytePlace& place, uint32_t count,
                          int32_t step) {
  return place.in_video() ? video.Run(place.offset, count, step) : place.memory;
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

// The two fills of bytes apart are unrolled, so that the loop's branch does not hold back the
// stores.

// Every other byte from `to`, `count` of them: the characters or the attributes of a row.
inline void StoreEveryOther(uint8_t* to, size_t count, uint8_t value) {
#pragma GCC unroll 8
  for (size_t i = 0; i < count; ++i) to[2 * i] = value;
}

// `count` bytes `step` apart from `to`.
inline void StoreApart(uint8_t* to, size_t count, uint8_t value, ptrdiff_t step) {
#pragma GCC unroll 8
  for (size_t i = 0; i < count; ++i, to += step) *to = value;
}

// Every other byte from `from` into `count` bytes side by side, between places that do not
// overlap: a row's characters or attributes into an image of them, 16 at a time. No read
// passes the run's last byte, from[2 × count - 2].
inline void GatherEveryOther(uint8_t* to, const uint8_t* from, size_t count) {
  using Bytes16 = uint8_t __attribute__((vector_size(16)));
  using Words8 = uint16_t __attribute__((vector_size(16)));
  static_assert(std::endian::native == std::endian::little, "a word's low byte comes first");
  if (count < 16) {
    for (size_t i = 0; i < count; ++i) to[i] = from[2 * i];
    return;
  }
  // The wanted bytes as the low bytes of 16 words, packed side by side.
  const auto store16 = [&](size_t at, Words8 low, Words8 high) {
    const auto low_bytes = reinterpret_cast<Bytes16>(low);
    const auto high_bytes = reinterpret_cast<Bytes16>(high);
    const Bytes16 packed = __builtin_shufflevector(low_bytes, high_bytes, 0, 2, 4, 6, 8, 10, 12, 14,
                                                   16, 18, 20, 22, 24, 26, 28, 30);
    std::memcpy(to + at, &packed, 16);
  };
  Words8 low, high;
  for (size_t at = 0; at + 16 < count; at += 16) {
    std::memcpy(&low, from + 2 * at, 16);
    std::memcpy(&high, from + 2 * at + 16, 16);
    store16(at, low & 0xFF, high & 0xFF);
  }
  // The last 16 end at the run's end: their upper half is read a byte early, the wanted bytes
  // then in the high bytes of its words.
  const size_t last = count - 16;
  std::memcpy(&low, from + 2 * last, 16);
  std::memcpy(&high, from + 2 * last + 15, 16);
  store16(last, low & 0xFF, high >> 8);
}

// `count` bytes side by side into every other byte from `to`, in order, so that overlapping
// runs come out as the byte loop's.
inline void ScatterEveryOther(uint8_t* to, const uint8_t* from, size_t count) {
  for (size_t i = 0; i < count; ++i) to[2 * i] = from[i];
}

inline uint16_t StoreBytes(const VideoView& video, uint16_t destination, uint32_t count,
                           uint8_t value, int32_t step) {
  if (uint8_t* to = video.Run(destination, count, step)) {
    if (step == 1) {
      std::memset(to, value, count);
    } else if (step == 2) {
      StoreEveryOther(to, count, value);
    } else {
      StoreApart(to, count, value, step);
    }
  } else {
    for (uint32_t i = 0; i < count; ++i) {
      video.Write(static_cast<uint16_t>(destination + int64_t{step} * i), value);
    }
  }
  return static_cast<uint16_t>(destination + int64_t{step} * count);
}

// A cell as the 16-bit word whose bytes lie in memory as the character, then the attribute.
// Made in a register: built from a byte array, the word is pieced together a byte at a time.
inline uint16_t CellWord(uint8_t character, uint8_t attribute) {
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<uint16_t>(attribute << 8 | character);
  } else {
    return static_cast<uint16_t>(character << 8 | attribute);
  }
}

inline void StoreCell(uint8_t* to, uint16_t cell) { std::memcpy(to, &cell, 2); }

// `count` cells side by side from `to`, stored 16 bytes at a time: as fast as the loop of 16-bit
// stores a compiler vectorises, whatever the optimisation level.
inline void StoreCells(uint8_t* to, uint32_t count, uint8_t character, uint8_t attribute) {
  using Pairs4 = uint32_t __attribute__((vector_size(16)));
  // A vector plus a scalar puts the scalar in every lane: two cells to a lane, so the
  // compiler moves a whole 32-bit register in (a 16-bit one it would pass through memory).
  const Pairs4 cells = Pairs4{} + uint32_t{CellWord(character, attribute)} * 0x10001u;
  uint8_t* const end = to + 2 * size_t{count};
  for (; end - to >= 64; to += 64) {
    for (int i = 0; i < 64; i += 16) std::memcpy(to + i, &cells, 16);
  }
  for (; end - to >= 16; to += 16) std::memcpy(to, &cells, 16);
  if (to == end) return;
  // The last few cells: 16 bytes ending at the run's end, over cells already stored with the
  // same pattern, when the run is that long.
  if (count >= 8) {
    std::memcpy(end - 16, &cells, 16);
    return;
  }
  for (; to < end; to += 2) std::memcpy(to, &cells, 2);
}

// `count` cells side by side from `to`: the characters from `text`, which lies elsewhere, each
// with `attribute`.
inline void StoreText(uint8_t* __restrict to, const uint8_t* __restrict text, size_t count,
                      uint8_t attribute) {
  for (size_t i = 0; i < count; ++i) StoreCell(to + 2 * i, CellWord(text[i], attribute));
}

// `count` cells `step` bytes apart from `to` (a column), each stored whole.
inline void StoreCellsApart(uint8_t* to, uint32_t count, uint8_t character, uint8_t attribute,
                            ptrdiff_t step) {
  const uint16_t cell = CellWord(character, attribute);
#pragma GCC unroll 8
  for (uint32_t i = 0; i < count; ++i, to += step) StoreCell(to, cell);
}

// Copies a row of `bytes` bytes, at least 16 and at most 16 × kChunks, between places that do
// not overlap: 16 bytes at a time, the last 16 ending at the row's end.
template <size_t kChunks>
struct ChunkCopy {
  size_t bytes;
  void operator()(uint8_t* to, const uint8_t* from) const {
    using Bytes16 = uint8_t __attribute__((vector_size(16)));
    const auto copy16 = [&](size_t at) {
      Bytes16 chunk;
      std::memcpy(&chunk, from + at, 16);
      std::memcpy(to + at, &chunk, 16);
    };
#pragma GCC unroll 16
    for (size_t i = 0; i + 1 < kChunks; ++i) copy16(16 * i);
    copy16(bytes - 16);
  }
};

template <typename Rows, size_t... kLess>
[[gnu::always_inline]] inline void WithChunkCopy(size_t chunks, size_t bytes, Rows& rows,
                                                 std::index_sequence<kLess...>) {
  (void)((chunks == kLess + 1 && (rows(ChunkCopy<kLess + 1>{bytes}), true)) || ...);
}

// Calls `rows(copy)` once, `copy(to, from)` copying `bytes` bytes between places that do not
// overlap, made for that length: a rectangle's rows then go without a call or a choice per row.
// Up to 256 bytes go through registers; the C library's call would cost about as much.
template <typename Rows>
[[gnu::always_inline]] inline void WithRowCopy(size_t bytes, Rows rows) {
  constexpr size_t kMaxChunks = 16;
  if (bytes < 16) {
    rows([bytes](uint8_t* to, const uint8_t* from) {
      for (size_t i = 0; i < bytes; ++i) to[i] = from[i];
    });
  } else if (bytes > 16 * kMaxChunks) {
    rows([bytes](uint8_t* to, const uint8_t* from) { std::memcpy(to, from, bytes); });
  } else {
    WithChunkCopy((bytes + 15) / 16, bytes, rows, std::make_index_sequence<kMaxChunks>());
  }
}

// Copies byte by byte, in order, as the CPU would: runs that leave the buffer or step unevenly.
void CopyBytesStepwise(const VideoView& video, BytePlace& destination, int32_t destination_step,
                       BytePlace& source, int32_t source_step, uint32_t count);

// As CopyBytesStepwise. Runs that lie wholly in the buffer and step together by one byte are
// moved in one go where that gives the same bytes as the byte loop.
inline void CopyBytes(const VideoView& video, BytePlace& destination, int32_t destination_step,
                      BytePlace& source, int32_t source_step, uint32_t count) {
  if (destination_step == source_step && (destination_step == 1 || destination_step == -1)) {
    const bool forward = destination_step == 1;
    const uint32_t back = forward ? 0 : count - 1;  // from the run's last byte to its first
    uint8_t* to = DirectRun(video, destination, count, destination_step);
    const uint8_t* from = DirectRun(video, source, count, source_step);
    if (to != nullptr && from != nullptr && count > 0 && SameAsByteLoop(to, from, count, forward)) {
      std::memmove(to - back, from - back, count);
      Advance(destination, count, destination_step);
      Advance(source, count, source_step);
      return;
    }
  }
  CopyBytesStepwise(video, destination, destination_step, source, source_step, count);
}

// --- The synchronised path, out of line ---

uint16_t FillSynchronised(VideoView& video, uint16_t destination, uint32_t count, uint8_t value,
                          int32_t step, FillPacing pacing);
void CopySynchronised(VideoView& video, BytePlace& destination, int32_t destination_step,
                      BytePlace& source, int32_t source_step, uint32_t count);

// The direct path's bulk form of a frame: `height` rows `row_distance` apart from `start`, each
// `row_bytes` long and made of `operations` block operations of `count` byte accesses. Calls
// `work(row)` for each row in order and notes all their accesses at once. Does nothing and
// gives false on the synchronised path or when a row leaves the buffer: the caller then goes
// row by row through the primitives.
template <typename Work>
bool InBulk(VideoView& video, uint16_t start, uint32_t height, uint16_t row_distance,
            uint32_t row_bytes, uint32_t operations, uint32_t count, Work work) {
  if (video.synchronised()) return false;
  uint8_t* row = video.Rows(start, height, row_distance, row_bytes);
  if (row == nullptr) return false;
  for (uint32_t r = 0; r < height; ++r, row += row_distance) work(row);
  video.PointerHidden(height * operations);
  video.Accessed(count, 1, height * operations);
  return true;
}

// --- The primitives ---

inline uint16_t FillBytes(VideoView& video, uint16_t destination, uint16_t count, uint8_t value,
                          int16_t step, FillPacing pacing) {
  video.PointerHidden();
  if (video.synchronised()) return FillSynchronised(video, destination, count, value, step, pacing);
  destination = StoreBytes(video, destination, count, value, step);
  video.Accessed(count, 1);
  return destination;
}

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
  if (step == 2) {
    StoreCells(to, count, character, attribute);
  } else {
    StoreCellsApart(to, count, character, attribute, step);
  }
  // Two block operations of `count` byte accesses each: one record of two runs.
  video.PointerHidden(2);
  video.Accessed(count, 1, 2);
  return static_cast<uint16_t>(destination + int64_t{step} * count);
}

inline CopyPlaces PutBytesSync(VideoView& video, uint16_t destination, BytePlace source,
                               uint16_t count, int16_t destination_step, int16_t direction) {
  video.PointerHidden();
  BytePlace to = BytePlace::Video(destination);
  if (video.synchronised()) {
    CopySynchronised(video, to, destination_step, source, direction, count);
  } else {
    CopyBytes(video, to, destination_step, source, direction, count);
    video.Accessed(count, 1);
  }
  return {to, source};
}

inline GetPlaces GetBytesSync(VideoView& video, uint8_t* destination, uint16_t source,
                              uint16_t count, int16_t source_step) {
  video.PointerHidden();
  BytePlace to = BytePlace::Memory(destination);
  BytePlace from = BytePlace::Video(source);
  if (video.synchronised()) {
    CopySynchronised(video, to, 1, from, source_step, count);
  } else {
    CopyBytes(video, to, 1, from, source_step, count);
    video.Accessed(count, 1);
  }
  return {to.memory, from.offset};
}

}  // namespace zentrel::detail
