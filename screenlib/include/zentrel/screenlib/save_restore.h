// Frame and screen save/restore: copy rectangles or runs of the shown page to and from a buffer
// that the caller owns and sizes; the routines keep no reference to it after they return.
//
// Coordinates are absolute 1-based screen positions; the window is ignored, the cursor does not
// move and the BIOS is not called. A rectangle's corners may be given in either order on each
// axis. Images are packed, top row first, each row left to right, with no header:
//   attribute or character image: w × h bytes, one byte per cell;
//   cell image (Frame) and screen run (Scrn): character then attribute per cell, 2 × w × h or
//   2 × count bytes, in the order of video memory.
// A Put rectangle need not be where the image was taken, only of the same size.
//
// In a graphics mode (VideoMode 4 to 6, or 8 and up) nothing is copied: a Get leaves the buffer
// as it was. Rectangles and runs are not checked against the page: one that reaches past it goes
// on into the video memory behind or before the page as on the adapter, with offsets wrapping at
// 64 KiB; bytes outside the video buffer are not written and read as FFh. Sizes are 16-bit, as on
// the PC: a row of 2 × w or a run of 2 × count bytes is taken modulo 65,536, so a copy never
// moves more than the sizes above. The caller's buffer, of any byte type (char, signed or unsigned
// char, uint8_t, std::byte), must hold the image's size: the routines take that on trust; C++
// callers may have a sized buffer checked instead (zentrel::checked, at the end of this header).
#pragma once

#include <stdint.h>

#ifdef __cplusplus
#include <cstddef>
#include <type_traits>

extern "C" {
#endif

// The rectangle's attributes, characters or cells into `buffer` (w × h, w × h, 2 × w × h bytes).
void GetFrameAttr(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, void* buffer);
void GetFrameChar(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, void* buffer);
void GetFrameCell(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, void* buffer);

// An image from `buffer` into the rectangle: PutFrameAttr writes attributes only, PutFrameChar
// characters only, PutFrameCell both. The buffer is only read.
void PutFrameAttr(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, const void* buffer);
void PutFrameChar(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, const void* buffer);
void PutFrameCell(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, const void* buffer);

// `count` cells from (`col`, `row`) on in reading order, on at column 1 of the next row after
// column VideoCols, into or out of `buffer` (2 × count bytes). Fast: whole words, in bursts in
// the vertical retrace on a colour adapter. A count of 0 touches neither side.
void GetScrn(uint16_t col, uint16_t row, uint16_t count, void* buffer);
void PutScrn(uint16_t col, uint16_t row, uint16_t count, const void* buffer);

#ifdef __cplusplus
}  // extern "C"

namespace zentrel {

// The size of an image of the rectangle with `bytes_per_cell` bytes a cell (1 for Attr and Char,
// 2 for Cell), corners in either order.
constexpr std::size_t FrameImageBytes(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom,
                                      std::size_t bytes_per_cell) {
  const std::size_t width =
      right < left ? std::size_t{left} - right + 1 : std::size_t{right} - left + 1;
  const std::size_t height =
      bottom < top ? std::size_t{top} - bottom + 1 : std::size_t{bottom} - top + 1;
  return width * height * bytes_per_cell;
}

// The size of a screen run of `count` cells.
constexpr std::size_t ScrnRunBytes(uint16_t count) { return std::size_t{count} * 2; }

namespace detail {

// The bytes of a C array, or of a container with data() and size() (std::array, std::vector,
// std::span, std::string), without the weight of <iterator>.
template <typename T, std::size_t N>
constexpr T* BufferData(T (&array)[N]) {
  return array;
}
template <typename T, std::size_t N>
constexpr std::size_t BufferSize(T (&)[N]) {
  return N;
}
template <typename Container>
constexpr auto BufferData(Container& container) -> decltype(container.data()) {
  return container.data();
}
template <typename Container>
constexpr auto BufferSize(Container& container) -> decltype(container.size()) {
  return container.size();
}

template <typename Byte>
inline constexpr bool kIsByte =
    std::is_same_v<Byte, char> || std::is_same_v<Byte, signed char> ||
    std::is_same_v<Byte, unsigned char> || std::is_same_v<Byte, std::byte>;

template <typename Buffer, typename = void>
struct SizedBytes {
  using Byte = void;  // not a sized buffer
};
template <typename Buffer>
struct SizedBytes<Buffer, std::void_t<decltype(BufferSize(std::declval<Buffer&>())),
                                      decltype(*BufferData(std::declval<Buffer&>()))>> {
  using Byte = std::remove_reference_t<decltype(*BufferData(std::declval<Buffer&>()))>;
};
template <typename Buffer>
using ByteOf = typename SizedBytes<std::remove_reference_t<Buffer>>::Byte;

// A sized buffer of bytes that a Get may write, and one that a Put may read.
template <typename Buffer>
using IfWritableBytes = std::enable_if_t<kIsByte<ByteOf<Buffer>>, bool>;
template <typename Buffer>
using IfReadableBytes = std::enable_if_t<kIsByte<std::remove_const_t<ByteOf<Buffer>>>, bool>;

// Runs `routine(args..., buffer)` when `buffer` holds `image_bytes`; says whether it ran.
template <typename Buffer, typename Routine, typename... Args>
bool CallChecked(std::size_t image_bytes, Buffer& buffer, Routine routine, Args... args) {
  if (BufferSize(buffer) < image_bytes) return false;
  routine(args..., BufferData(buffer));
  return true;
}

}  // namespace detail

// The routines for a C++ caller's buffer that knows its size (a C array, std::array,
// std::vector, std::span, of char, signed or unsigned char, uint8_t or std::byte). When it is
// smaller than the image (w × h bytes for Attr and Char, 2 × w × h for Cell, 2 × count for Scrn)
// nothing at all is done and the result is false; otherwise the routine runs and the result is
// true. A larger buffer is fine; only the image's bytes at its start are used. The routines of
// the same names outside this namespace are the C ones, which take any pointer unchecked.
namespace checked {

template <typename Buffer>
detail::IfWritableBytes<Buffer> GetFrameAttr(uint16_t left, uint16_t top, uint16_t right,
                                             uint16_t bottom, Buffer&& buffer) {
  return detail::CallChecked(FrameImageBytes(left, top, right, bottom, 1), buffer, ::GetFrameAttr,
                             left, top, right, bottom);
}

template <typename Buffer>
detail::IfWritableBytes<Buffer> GetFrameChar(uint16_t left, uint16_t top, uint16_t right,
                                             uint16_t bottom, Buffer&& buffer) {
  return detail::CallChecked(FrameImageBytes(left, top, right, bottom, 1), buffer, ::GetFrameChar,
                             left, top, right, bottom);
}

template <typename Buffer>
detail::IfWritableBytes<Buffer> GetFrameCell(uint16_t left, uint16_t top, uint16_t right,
                                             uint16_t bottom, Buffer&& buffer) {
  return detail::CallChecked(FrameImageBytes(left, top, right, bottom, 2), buffer, ::GetFrameCell,
                             left, top, right, bottom);
}

template <typename Buffer>
detail::IfReadableBytes<Buffer> PutFrameAttr(uint16_t left, uint16_t top, uint16_t right,
                                             uint16_t bottom, Buffer&& buffer) {
  return detail::CallChecked(FrameImageBytes(left, top, right, bottom, 1), buffer, ::PutFrameAttr,
                             left, top, right, bottom);
}

template <typename Buffer>
detail::IfReadableBytes<Buffer> PutFrameChar(uint16_t left, uint16_t top, uint16_t right,
                                             uint16_t bottom, Buffer&& buffer) {
  return detail::CallChecked(FrameImageBytes(left, top, right, bottom, 1), buffer, ::PutFrameChar,
                             left, top, right, bottom);
}

template <typename Buffer>
detail::IfReadableBytes<Buffer> PutFrameCell(uint16_t left, uint16_t top, uint16_t right,
                                             uint16_t bottom, Buffer&& buffer) {
  return detail::CallChecked(FrameImageBytes(left, top, right, bottom, 2), buffer, ::PutFrameCell,
                             left, top, right, bottom);
}

template <typename Buffer>
detail::IfWritableBytes<Buffer> GetScrn(uint16_t col, uint16_t row, uint16_t count,
                                        Buffer&& buffer) {
  return detail::CallChecked(ScrnRunBytes(count), buffer, ::GetScrn, col, row, count);
}

template <typename Buffer>
detail::IfReadableBytes<Buffer> PutScrn(uint16_t col, uint16_t row, uint16_t count,
                                        Buffer&& buffer) {
  return detail::CallChecked(ScrnRunBytes(count), buffer, ::PutScrn, col, row, count);
}

}  // namespace checked
}  // namespace zentrel
#endif
