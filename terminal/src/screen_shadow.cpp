/*
 * Compares new cells with the copy of the last ones, notes one changed run per row and brings the
 * copy up to date in the same pass.
 */
#include "screen_shadow.h"

#include <algorithm>
#include <cstring>

namespace zentrel::terminal::detail {

int ScreenShadow::Update(std::span<const uint8_t> cells, int columns, Damage& damage) {
  const size_t row_bytes = static_cast<size_t>(columns) * 2;
  int changed = 0;
  if (!valid_ || columns != columns_ || cells_.size() != cells.size()) {
    cells_.assign(cells.begin(), cells.end());
    columns_ = columns;
    valid_ = true;
    for (int row = 0; row < zentrel::vpc::kRows; ++row) damage[changed++] = {row, 0, columns - 1};
    return changed;
  }
  for (int row = 0; row < zentrel::vpc::kRows; ++row) {
    const uint8_t* now = cells.data() + row * row_bytes;
    uint8_t* was = cells_.data() + row * row_bytes;
    if (std::memcmp(now, was, row_bytes) == 0) continue;
    // The rows are known to differ, so both scans stop inside the row. Changes in columns 3 and 9
    // give one run, 3 to 9, equal cells between them included.
    int first = 0;
    while (now[first * 2] == was[first * 2] && now[first * 2 + 1] == was[first * 2 + 1]) ++first;
    int last = columns - 1;
    while (now[last * 2] == was[last * 2] && now[last * 2 + 1] == was[last * 2 + 1]) --last;
    std::copy(now + first * 2, now + (last + 1) * 2, was + first * 2);
    damage[changed++] = {row, first, last};
  }
  return changed;
}

}  // namespace zentrel::terminal::detail
