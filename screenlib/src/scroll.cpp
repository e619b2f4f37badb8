// Scrolling. Sideways scrolls move each row in video memory with one byte copy and one cell
// fill of the vacated cells; vertical scrolls are one BIOS call.
#include <zentrel/screenlib/pc_services.h>
#include <zentrel/screenlib/scroll.h>
#include <zentrel/screenlib/video_state.h>

#include <cstring>
#include <utility>

#include "primitives.h"
#include "words.h"

namespace zentrel::detail {
namespace {

constexpr uint8_t kBlank = 0x20;

enum class Side { kLeft, kRight };

void ScrollSideways(Side side, uint16_t left, uint16_t top, uint16_t right, uint16_t bottom,
                    uint16_t attr, uint16_t columns) {
  if (!InTextMode()) return;
  VideoView video(RoutineSettings::Current());
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  const uint16_t width = Add(right - left, 1);
  if (columns > width) columns = width;
  const uint16_t kept = static_cast<uint16_t>((width - columns) * 2);
  const uint16_t shift = Add(columns, columns);
  const uint32_t height = uint32_t{bottom} - top + 1;
  const uint16_t row_distance = ScreenRow::Current().distance();
  const uint8_t blank_attr = static_cast<uint8_t>(attr);
  const uint16_t first = CellOffset(Add(left, -1), Add(top, -1));

  // Each row through the primitives is a copy of the kept bytes and the two fills of the
  // vacated cells; on the direct path with every row in the buffer, all in memory.
  const CellBlock blank(CellWord(kBlank, blank_attr));
  const RowSpan span = {first, height, row_distance, uint32_t{width} * 2};
  const auto row = [=, &blank](uint8_t* memory) {
    if (side == Side::kLeft) {
      std::memmove(memory, memory + shift, kept);
      blank.Store(memory + kept, columns);
    } else {
      std::memmove(memory + shift, memory, kept);
      blank.Store(memory, columns);
    }
  };
  if (InBulk(video, span, {3 * uint64_t{height}, (kept + 2u * columns) * uint64_t{height}}, row)) {
    return;
  }

  if (side == Side::kLeft) {
    // Forward: the source lies above the destination, so each byte is read before it is hit.
    uint16_t destination = first;
    for (uint32_t r = 0; r < height; ++r) {
      const uint16_t source = Add(destination, shift);
      PutBytesSync(video, destination, BytePlace::Video(source), kept, 1, 1);
      FillCells(video, Add(destination, kept), columns, kBlank, blank_attr, 2, kSinglePacing);
      destination = Add(destination, row_distance);
    }
  } else {
    // Backward from the row part's last byte: the source lies below the destination.
    uint16_t destination = Add(CellOffset(Add(right, -1), Add(top, -1)), 1);
    for (uint32_t r = 0; r < height; ++r) {
      const uint16_t source = Add(destination, -shift);
      PutBytesSync(video, destination, BytePlace::Video(source), kept, -1, -1);
      // The vacated cells leftwards from the last one; the two fills touch bytes of their own,
      // so which goes first changes nothing the beam or the screen shows.
      FillCells(video, Add(destination, -kept - 1), columns, kBlank, blank_attr, -2, kSinglePacing);
      destination = Add(destination, row_distance);
    }
  }
}

// The BIOS takes 0-based byte coordinates; the subtraction wraps at 8 bits as in a register.
ScreenRect BiosRect(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom) {
  const auto less_one = [](uint16_t v) {
    return static_cast<uint8_t>(static_cast<uint8_t>(v) - 1);
  };
  return {less_one(top), less_one(left), less_one(bottom), less_one(right)};
}

}  // namespace
}  // namespace zentrel::detail

using zentrel::detail::BiosRect;
using zentrel::detail::ScrollSideways;
using zentrel::detail::Side;

extern "C" {

void ScrollLeft(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t attr,
                uint16_t columns) {
  ScrollSideways(Side::kLeft, left, top, right, bottom, attr, columns);
}

void ScrollRight(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t attr,
                 uint16_t columns) {
  ScrollSideways(Side::kRight, left, top, right, bottom, attr, columns);
}

void ScrollUp(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t attr,
              uint16_t lines) {
  zentrel::CurrentPcServices().ScrollUp(static_cast<uint8_t>(lines), static_cast<uint8_t>(attr),
                                        BiosRect(left, top, right, bottom));
}

void ScrollDown(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t attr,
                uint16_t lines) {
  zentrel::CurrentPcServices().ScrollDown(static_cast<uint8_t>(lines), static_cast<uint8_t>(attr),
                                          BiosRect(left, top, right, bottom));
}

}  // extern "C"
