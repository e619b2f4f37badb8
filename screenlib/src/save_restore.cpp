// Frame and screen save/restore: the frames go row by row through the byte primitives, the
// screen runs in one burst move.
#include <zentrel/screenlib/save_restore.h>
#include <zentrel/screenlib/video_state.h>

#include <type_traits>
#include <utility>

#include "primitives.h"
#include "words.h"

namespace zentrel::detail {
namespace {

// What a frame copy takes of each cell: one byte (the character or the attribute), or both.
enum class Image { kChar, kAttr, kCell };

struct Frame {
  uint16_t left, top, right, bottom;

  Frame Ordered() const {
    Frame f = *this;
    if (f.right < f.left) std::swap(f.left, f.right);
    if (f.bottom < f.top) std::swap(f.top, f.bottom);
    return f;
  }
  // Width and height of an ordered frame, in full (a 16-bit width of 65,536 included).
  uint32_t Width() const { return uint32_t{right} - left + 1; }
  uint32_t Height() const { return uint32_t{bottom} - top + 1; }
};

// Rows of `units` units of `unit_bytes` bytes that follow each other without a gap, `distance`
// bytes apart, are one long row: the same bytes in one pass instead of one per row.
void JoinRows(uint32_t& units, uint32_t& rows, uint32_t unit_bytes, uint16_t distance) {
  if (rows > 1 && units * unit_bytes == distance) {
    units *= rows;
    rows = 1;
  }
}

// Which way a frame copy goes: out of video memory into the caller's image, or back; a put
// only reads the image.
enum class Way { kGet, kPut };
template <Way way>
using ImagePointer = std::conditional_t<way == Way::kGet, uint8_t*, const uint8_t*>;

// One row of the rectangle at a time: `copy_row(video_offset, buffer, bytes, step)` through the
// primitives, giving the buffer position after the row; or on the direct path, when every row
// lies in the buffer and the caller's buffer lies outside video memory, in memory.
template <Way way, typename CopyRow>
void CopyFrame(VideoView& video, const Frame& frame, Image image, ImagePointer<way> buffer,
               CopyRow copy_row) {
  const Frame f = frame.Ordered();
  const uint16_t width = static_cast<uint16_t>(f.Width());
  const uint16_t row_bytes = image == Image::kCell ? Add(width, width) : width;
  const int16_t video_step = image == Image::kCell ? 1 : 2;
  const uint32_t height = f.Height();
  uint16_t row_start = CellOffset(Add(f.left, -1), Add(f.top, -1));
  if (image == Image::kAttr) row_start = Add(row_start, 1);
  const uint16_t row_distance = ScreenRow::Current().distance();
  if (row_bytes > 0 && !video.Overlaps(buffer, size_t{row_bytes} * height)) {
    uint32_t units = row_bytes;
    uint32_t rows = height;
    JoinRows(units, rows, video_step, row_distance);
    const uint32_t video_bytes = video_step == 1 ? units : 2 * units - 1;
    const RowSpan span = {row_start, rows, row_distance, video_bytes};
    const size_t bytes = units;
    const auto row = [=, image = buffer](uint8_t* memory) mutable {
      if constexpr (way == Way::kGet) {
        CopyApart(image, 1, memory, video_step, bytes);
      } else {
        CopyApart(memory, video_step, image, 1, bytes);
      }
      image += bytes;
    };
    if (InBulk(video, span, {height, uint64_t{row_bytes} * height}, row)) return;
  }
  for (uint32_t r = 0; r < height; ++r) {
    buffer = copy_row(row_start, buffer, row_bytes, video_step);
    row_start = Add(row_start, row_distance);
  }
}

void GetFrame(const Frame& frame, Image image, uint8_t* buffer) {
  if (!InTextMode()) return;
  VideoView video(RoutineSettings::Current());
  CopyFrame<Way::kGet>(video, frame, image, buffer,
                       [&](uint16_t from, uint8_t* to, uint16_t bytes, int16_t step) {
                         return GetBytesSync(video, to, from, bytes, step).destination;
                       });
}

void PutFrame(const Frame& frame, Image image, const uint8_t* buffer) {
  if (!InTextMode()) return;
  VideoView video(RoutineSettings::Current());
  CopyFrame<Way::kPut>(
      video, frame, image, buffer,
      [&](uint16_t to, const uint8_t* from, uint16_t bytes, int16_t step) {
        return PutBytesSync(video, to, SourcePlace::Memory(from), bytes, step, 1).source.memory;
      });
}

// `count` cells from (col, row) on: `move(video, start, bytes)` moves the run's 2 × count bytes,
// 16-bit as the mover's count is.
template <typename Move>
void MoveScrn(uint16_t col, uint16_t row, uint16_t count, Move move) {
  if (!InTextMode()) return;
  const uint16_t start = CellOffset(Add(col, -1), Add(row, -1));
  if (count == 0) return;
  VideoView video(RoutineSettings::Current());
  move(video, start, Add(count, count));
}

}  // namespace
}  // namespace zentrel::detail

using zentrel::detail::BytePlace;
using zentrel::detail::Frame;
using zentrel::detail::GetFrame;
using zentrel::detail::Image;
using zentrel::detail::MoveCellsSync;
using zentrel::detail::MoveScrn;
using zentrel::detail::PutFrame;
using zentrel::detail::SourcePlace;
using zentrel::detail::VideoView;

extern "C" {

void GetFrameAttr(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, void* buffer) {
  GetFrame({left, top, right, bottom}, Image::kAttr, static_cast<uint8_t*>(buffer));
}

void GetFrameChar(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, void* buffer) {
  GetFrame({left, top, right, bottom}, Image::kChar, static_cast<uint8_t*>(buffer));
}

void GetFrameCell(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, void* buffer) {
  GetFrame({left, top, right, bottom}, Image::kCell, static_cast<uint8_t*>(buffer));
}

void PutFrameAttr(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom,
                  const void* buffer) {
  PutFrame({left, top, right, bottom}, Image::kAttr, static_cast<const uint8_t*>(buffer));
}

void PutFrameChar(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom,
                  const void* buffer) {
  PutFrame({left, top, right, bottom}, Image::kChar, static_cast<const uint8_t*>(buffer));
}

void PutFrameCell(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom,
                  const void* buffer) {
  PutFrame({left, top, right, bottom}, Image::kCell, static_cast<const uint8_t*>(buffer));
}

void GetScrn(uint16_t col, uint16_t row, uint16_t count, void* buffer) {
  MoveScrn(col, row, count, [buffer](VideoView& video, uint16_t start, uint16_t bytes) {
    MoveCellsSync(video, BytePlace::Memory(static_cast<uint8_t*>(buffer)),
                  SourcePlace::Video(start), bytes);
  });
}

void PutScrn(uint16_t col, uint16_t row, uint16_t count, const void* buffer) {
  MoveScrn(col, row, count, [buffer](VideoView& video, uint16_t start, uint16_t bytes) {
    MoveCellsSync(video, BytePlace::Video(start),
                  SourcePlace::Memory(static_cast<const uint8_t*>(buffer)), bytes);
  });
}

}  // extern "C"
