// The plainest loops that do what the routines do, every size an argument. Called with sizes the
// compiler sees, they are the peers of known size; through RunTimeLoops, compiled in a
// translation unit of their own, the peers whose sizes come only at run time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zentrel::bench::plain {

// A cell as it lies in memory: the character, then the attribute.
inline uint16_t CellOf(uint8_t character, uint8_t attribute) {
  // Filling a byte array and copying it keeps the character at the lower address whatever the
  // machine's byte order. On a little-endian machine CellOf(0x41, 0x1E) is 0x1E41.
  const uint8_t bytes[2] = {character, attribute};
  uint16_t cell;
  std::memcpy(&cell, bytes, 2);
  return cell;
}

// `count` cells side by side from `to`, or one byte of each (`to` at that byte).
inline void StoreCellRow(uint8_t* to, size_t count, uint16_t cell) {
  // The two-byte memcpy stores a cell without requiring `to` to be aligned for uint16_t.
  for (size_t i = 0; i < count; ++i) std::memcpy(to + 2 * i, &cell, 2);
}

// The step of two bytes leaves the other half of each cell as it was; starting at `to` + 1 fills
// attributes instead of characters.
inline void StoreByteRow(uint8_t* to, size_t count, uint8_t value) {
  for (size_t i = 0; i < count; ++i) to[2 * i] = value;
}

// `distance` is in bytes, not cells: one row down an 80-column page is 160.
inline void StoreCellColumn(uint8_t* to, size_t count, size_t distance, uint16_t cell) {
  for (size_t i = 0; i < count; ++i) std::memcpy(to + distance * i, &cell, 2);
}

inline void StoreByteColumn(uint8_t* to, size_t count, size_t distance, uint8_t value) {
  for (size_t i = 0; i < count; ++i) to[distance * i] = value;
}

// `width` counts cells while `distance` counts bytes from one row's start to the next, so the
// bytes between the rectangle's right edge and the next row stay untouched.
inline void StoreCellRect(uint8_t* to, size_t width, size_t height, size_t distance,
                          uint16_t cell) {
  for (size_t row = 0; row < height; ++row) StoreCellRow(to + row * distance, width, cell);
}

inline void StoreByteRect(uint8_t* to, size_t width, size_t height, size_t distance,
                          uint8_t value) {
  for (size_t row = 0; row < height; ++row) StoreByteRow(to + row * distance, width, value);
}

// The image is packed without gaps: for 40 cells on an 80-column page, row 1 is read from byte 160
// and lands at byte 80 of the image. Image and page must not overlap, because memcpy does the
// copying.
inline void GetCellRect(uint8_t* image, const uint8_t* from, size_t width, size_t height,
                        size_t distance) {
  for (size_t row = 0; row < height; ++row) {
    std::memcpy(image + row * 2 * width, from + row * distance, 2 * width);
  }
}

// Takes every second byte of the page, so the image needs only `width` * `height` bytes, half of
// what GetCellRect fills.
inline void GetByteRect(uint8_t* image, const uint8_t* from, size_t width, size_t height,
                        size_t distance) {
  for (size_t row = 0; row < height; ++row) {
    for (size_t i = 0; i < width; ++i) image[row * width + i] = from[row * distance + 2 * i];
  }
}

// Reverses GetCellRect and expects the same packed layout.
inline void PutCellRect(uint8_t* to, const uint8_t* image, size_t width, size_t height,
                        size_t distance) {
  for (size_t row = 0; row < height; ++row) {
    std::memcpy(to + row * distance, image + row * 2 * width, 2 * width);
  }
}

inline void PutByteRect(uint8_t* to, const uint8_t* image, size_t width, size_t height,
                        size_t distance) {
  for (size_t row = 0; row < height; ++row) {
    for (size_t i = 0; i < width; ++i) to[row * distance + 2 * i] = image[row * width + i];
  }
}

inline void Copy(uint8_t* to, const uint8_t* from, size_t bytes) { std::memcpy(to, from, bytes); }

// Needs a `height` of at least 1, since the blank row is placed at `height` - 1 in unsigned
// arithmetic.
inline void ScrollRowsUp(uint8_t* to, size_t width, size_t height, size_t distance,
                         uint16_t blank) {
  // Going from the top down, each row is read before it is overwritten; the opposite order would
  // spread the last row over the whole rectangle.
  for (size_t row = 0; row + 1 < height; ++row) {
    std::memmove(to + row * distance, to + (row + 1) * distance, 2 * width);
  }
  StoreCellRow(to + (height - 1) * distance, width, blank);
}

inline void ScrollRowsDown(uint8_t* to, size_t width, size_t height, size_t distance,
                           uint16_t blank) {
  // Runs from the bottom up for the same reason, and leaves row 0 to be blanked last.
  for (size_t row = height - 1; row > 0; --row) {
    std::memmove(to + row * distance, to + (row - 1) * distance, 2 * width);
  }
  StoreCellRow(to, width, blank);
}

// `by` must not exceed `width`, or the unsigned `width` - `by` wraps to a huge size.
inline void ScrollCellsLeft(uint8_t* to, size_t width, size_t height, size_t distance, size_t by,
                            uint16_t blank) {
  for (size_t row = 0; row < height; ++row) {
    uint8_t* cells = to + row * distance;
    // Source and destination overlap within the row, hence memmove. With 80 cells and `by` 1, 158
    // bytes move to the front and the blank goes in at byte 158.
    std::memmove(cells, cells + 2 * by, 2 * (width - by));
    StoreCellRow(cells + 2 * (width - by), by, blank);
  }
}

inline void ScrollCellsRight(uint8_t* to, size_t width, size_t height, size_t distance, size_t by,
                             uint16_t blank) {
  for (size_t row = 0; row < height; ++row) {
    uint8_t* cells = to + row * distance;
    // The move has to come before the fill, which overwrites the leftmost cells.
    std::memmove(cells + 2 * by, cells, 2 * (width - by));
    StoreCellRow(cells, by, blank);
  }
}

// `characters` holds top left, top right, bottom left, bottom right, horizontal and vertical, in
// that order. `width` must be at least 2 because of `width` - 2, and `height` at least 1.
inline void DrawFrame(uint8_t* to, size_t width, size_t height, size_t distance,
                      const uint8_t characters[6], uint8_t attribute) {
  const auto edge_row = [&](uint8_t* row, uint8_t first, uint8_t last) {
    StoreCellRow(row, 1, CellOf(first, attribute));
    StoreCellRow(row + 2, width - 2, CellOf(characters[4], attribute));
    StoreCellRow(row + 2 * (width - 1), 1, CellOf(last, attribute));
  };
  edge_row(to, characters[0], characters[1]);
  const uint16_t side = CellOf(characters[5], attribute);
  for (size_t row = 1; row + 1 < height; ++row) {
    StoreCellRow(to + row * distance, 1, side);
    StoreCellRow(to + row * distance + 2 * (width - 1), 1, side);
  }
  edge_row(to + (height - 1) * distance, characters[2], characters[3]);
}

// Stops before the terminating zero and does no clipping, so the caller must leave room for two
// bytes per character.
inline void StoreText(uint8_t* to, const char* text, uint8_t attribute) {
  const size_t length = std::strlen(text);
  for (size_t i = 0; i < length; ++i) {
    const uint16_t cell = CellOf(static_cast<uint8_t>(text[i]), attribute);
    std::memcpy(to + 2 * i, &cell, 2);
  }
}

// The same loops, out of line where the caller cannot see into them.
struct RunTimeLoops {
  // The initializer of `run_time` is positional, so the order here must match it. Pairs such as
  // get_cell_rect and get_byte_rect have the same type, and swapping them would still compile.
  decltype(&StoreCellRow) store_cell_row;
  decltype(&StoreByteRow) store_byte_row;
  decltype(&StoreCellColumn) store_cell_column;
  decltype(&StoreByteColumn) store_byte_column;
  decltype(&StoreCellRect) store_cell_rect;
  decltype(&StoreByteRect) store_byte_rect;
  decltype(&GetCellRect) get_cell_rect;
  decltype(&GetByteRect) get_byte_rect;
  decltype(&PutCellRect) put_cell_rect;
  decltype(&PutByteRect) put_byte_rect;
  decltype(&Copy) copy;
  decltype(&ScrollRowsUp) scroll_rows_up;
  decltype(&ScrollRowsDown) scroll_rows_down;
  decltype(&ScrollCellsLeft) scroll_cells_left;
  decltype(&ScrollCellsRight) scroll_cells_right;
  decltype(&DrawFrame) draw_frame;
  decltype(&StoreText) store_text;
};
// `extern` gives the const object external linkage, so users of this header see the declaration
// but not which functions the pointers hold.
extern const RunTimeLoops run_time;

}  // namespace zentrel::bench::plain
