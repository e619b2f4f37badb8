// Text helpers shared by the tests: runs of a repeated string, and snapshots of a text screen's
// rows, read from its cells (a character byte, then an attribute byte).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zentrel::testing {

// `text` written `times` times: a run of equal characters, keys or hex attribute pairs.
inline std::string Repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// A byte as two upper-case hex digits ("1E").
inline std::string Hex(uint8_t byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[byte >> 4], kDigits[byte & 15]};
}

// Row `row` (1-based) of a screen `columns` cells wide whose first cell starts `cells`: its
// characters, and its attributes as hex pairs.
inline std::string RowText(std::span<const uint8_t> cells, int columns, int row) {
  std::string text;
  for (int column = 0; column < columns; ++column)
    text += static_cast<char>(cells[((row - 1) * columns + column) * 2]);
  return text;
}
inline std::string RowAttrs(std::span<const uint8_t> cells, int columns, int row) {
  std::string attrs;
  for (int column = 0; column < columns; ++column)
    attrs += Hex(cells[((row - 1) * columns + column) * 2 + 1]);
  return attrs;
}

}  // namespace zentrel::testing
