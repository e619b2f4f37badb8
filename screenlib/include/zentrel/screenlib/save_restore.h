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
// moves more than the sizes above. The caller's buffer must hold the image's size: C takes that on
// trust; C++ callers that pass a sized buffer get it checked (see the end of this header).
#pragma once

#include <stdint.h>

#ifdef __cplusplus
#include <cstddef>
#include <iterator>
#include <type_traits>

// C++ sees the C routines in a namespace of their own, so that the overloads at the end of this
// header decide which form a buffer takes.
namespace zentrel::unchecked {
extern "C" {
#endif

// The rectangle's attributes, characters or cells into `buffer` (w × h, w × h, 2 × w × h bytes).
void GetFrameAttr(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint8_t* buffer);
void GetFrameChar(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint8_t* buffer);
void GetFrameCell(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint8_t* buffer);

// An image from `buffer` into the rectangle: PutFrameAttr writes attributes only, PutFrameChar
// characters only, PutFrameCell both. The buffer is only read.
void PutFrameAttr(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom,
                  const uint8_t* buffer);
void PutFrameChar(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom,
                  const uint8_t* buffer);
void PutFrameCell(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom,
                  const uint8_t* buffer);

// `count` cells from (`col`, `row`) on in reading order, on at column 1 of the next row after
// column VideoCols, into or out of `buffer` (2 × count bytes). Fast: whole words, in bursts in
// the vertical retrace on a colour adapter. A count of 0 touches neither side.
void GetScrn(uint16_t col, uint16_t row, uint16_t count, uint8_t* buffer);
void PutScrn(uint16_t col, uint16_t row, uint16_t count, const uint8_t* buffer);

#ifdef __cplusplus
}  // extern "C"
}  // namespace zentrel::unchecked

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

template <typename Buffer, typename Byte, typename = void>
struct IsSizedBuffer : std::false_type {};
template <typename Buffer, typename Byte>
struct IsSizedBuffer<Buffer, Byte,
                     std::void_t<decltype(std::size(std::declval<Buffer&>())),
                                 decltype(std::data(std::declval<Buffer&>()))>>
    : std::is_convertible<decltype(std::data(std::declval<Buffer&>())), Byte*> {};

// A buffer that knows its size: a C array, std::array, std::vector, std::span and the like.
template <typename Buffer, typename Byte>
using IfSizedBuffer =
    std::enable_if_t<IsSizedBuffer<std::remove_reference_t<Buffer>, Byte>::value, int>;

// A bare pointer, whose size nobody knows; arrays are not taken here.
template <typename Pointer, typename Byte>
using IfBytePointer =
    std::enable_if_t<std::is_pointer_v<std::remove_reference_t<Pointer>> &&
                         std::is_convertible_v<std::remove_reference_t<Pointer>, Byte*>,
                     int>;

// Runs `routine(args..., buffer)` when `buffer` holds `image_bytes`; says whether it ran.
template <typename Buffer, typename Routine, typename... Args>
bool CallChecked(std::size_t image_bytes, Buffer& buffer, Routine routine, Args... args) {
  if (std::size(buffer) < image_bytes) return false;
  routine(args..., std::data(buffer));
  return true;
}

}  // namespace detail
}  // namespace zentrel

// The routines for C++ callers. A buffer that knows its size (a C array, std::array,
// std::vector, std::span) is checked: when it is smaller than the image (w × h bytes for Attr and
// Char, 2 × w × h for Cell, 2 × count for Scrn) nothing at all is done and the result is false;
// otherwise the routine runs and the result is true. A larger buffer is fine; only the image's
// bytes at its start are used. A bare pointer goes to the C routine unchecked.
template <typename Buffer, zentrel::detail::IfSizedBuffer<Buffer, uint8_t> = 0>
bool GetFrameAttr(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, Buffer&& buffer) {
  return zentrel::detail::CallChecked(zentrel::FrameImageBytes(left, top, right, bottom, 1), buffer,
                                      zentrel::unchecked::GetFrameAttr, left, top, right, bottom);
}
template <typename Pointer, zentrel::detail::IfBytePointer<Pointer, uint8_t> = 0>
void GetFrameAttr(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, Pointer&& buffer) {
  zentrel::unchecked::GetFrameAttr(left, top, right, bottom, buffer);
}

template <typename Buffer, zentrel::detail::IfSizedBuffer<Buffer, uint8_t> = 0>
bool GetFrameChar(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, Buffer&& buffer) {
  return zentrel::detail::CallChecked(zentrel::FrameImageBytes(left, top, right, bottom, 1), buffer,
                                      zentrel::unchecked::GetFrameChar, left, top, right, bottom);
}
template <typename Pointer, zentrel::detail::IfBytePointer<Pointer, uint8_t> = 0>
void GetFrameChar(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, Pointer&& buffer) {
  zentrel::unchecked::GetFrameChar(left, top, right, bottom, buffer);
}

template <typename Buffer, zentrel::detail::IfSizedBuffer<Buffer, uint8_t> = 0>
bool GetFrameCell(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, Buffer&& buffer) {
  return zentrel::detail::CallChecked(zentrel::FrameImageBytes(left, top, right, bottom, 2), buffer,
                                      zentrel::unchecked::GetFrameCell, left, top, right, bottom);
}
template <typename Pointer, zentrel::detail::IfBytePointer<Pointer, uint8_t> = 0>
void GetFrameCell(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, Pointer&& buffer) {
  zentrel::unchecked::GetFrameCell(left, top, right, bottom, buffer);
}

template <typename Buffer, zentrel::detail::IfSizedBuffer<Buffer, const uint8_t> = 0>
bool PutFrameAttr(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, Buffer&& buffer) {
  return zentrel::detail::CallChecked(zentrel::FrameImageBytes(left, top, right, bottom, 1), buffer,
                                      zentrel::unchecked::PutFrameAttr, left, top, right, bottom);
}
template <typename Pointer, zentrel::detail::IfBytePointer<Pointer, const uint8_t> = 0>
void PutFrameAttr(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, Pointer&& buffer) {
  zentrel::unchecked::PutFrameAttr(left, top, right, bottom, buffer);
}

template <typename Buffer, zentrel::detail::IfSizedBuffer<Buffer, const uint8_t> = 0>
bool PutFrameChar(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, Buffer&& buffer) {
  return zentrel::detail::CallChecked(zentrel::FrameImageBytes(left, top, right, bottom, 1), buffer,
                                      zentrel::unchecked::PutFrameChar, left, top, right, bottom);
}
template <typename Pointer, zentrel::detail::IfBytePointer<Pointer, const uint8_t> = 0>
void PutFrameChar(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, Pointer&& buffer) {
  zentrel::unchecked::PutFrameChar(left, top, right, bottom, buffer);
}

template <typename Buffer, zentrel::detail::IfSizedBuffer<Buffer, const uint8_t> = 0>
bool PutFrameCell(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, Buffer&& buffer) {
  return zentrel::detail::CallChecked(zentrel::FrameImageBytes(left, top, right, bottom, 2), buffer,
                                      zentrel::unchecked::PutFrameCell, left, top, right, bottom);
}
template <typename Pointer, zentrel::detail::IfBytePointer<Pointer, const uint8_t> = 0>
void PutFrameCell(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, Pointer&& buffer) {
  zentrel::unchecked::PutFrameCell(left, top, right, bottom, buffer);
}

template <typename Buffer, zentrel::detail::IfSizedBuffer<Buffer, uint8_t> = 0>
bool GetScrn(uint16_t col, uint16_t row, uint16_t count, Buffer&& buffer) {
  return zentrel::detail::CallChecked(zentrel::ScrnRunBytes(count), buffer,
                                      zentrel::unchecked::GetScrn, col, row, count);
}
template <typename Pointer, zentrel::detail::IfBytePointer<Pointer, uint8_t> = 0>
void GetScrn(uint16_t col, uint16_t row, uint16_t count, Pointer&& buffer) {
  zentrel::unchecked::GetScrn(col, row, count, buffer);
}

template <typename Buffer, zentrel::detail::IfSizedBuffer<Buffer, const uint8_t> = 0>
bool PutScrn(uint16_t col, uint16_t row, uint16_t count, Buffer&& buffer) {
  return zentrel::detail::CallChecked(zentrel::ScrnRunBytes(count), buffer,
                                      zentrel::unchecked::PutScrn, col, row, count);
}
template <typename Pointer, zentrel::detail::IfBytePointer<Pointer, const uint8_t> = 0>
void PutScrn(uint16_t col, uint16_t row, uint16_t count, Pointer&& buffer) {
  zentrel::unchecked::PutScrn(col, row, count, buffer);
}
#endif
