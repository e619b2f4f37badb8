// The copy of the cells last drawn, so a draw sends only the runs that changed.
#pragma once

#include <zentrel/vpc/adapter.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace zentrel::terminal::detail {

// Columns first to last (inclusive) of a row differ from what was drawn.
struct RowDamage {
  int row;
  int first;
  int last;
  friend bool operator==(const RowDamage&, const RowDamage&) = default;
};

using Damage = std::array<RowDamage, zentrel::vpc::kRows>;

class ScreenShadow {
 public:
  // Compares `cells` (columns × 25 pairs of character and attribute) with the copy, takes them as
  // the new copy and fills `damage` with the changed run of each row that has one; returns how
  // many rows changed. After Invalidate, or when the column count changes, every row is damaged.
  // Pre: cells.size() == columns * 25 * 2.
  int Update(std::span<const uint8_t> cells, int columns, Damage& damage);
  void Invalidate() { valid_ = false; }

 private:
  std::vector<uint8_t> cells_;
  int columns_ = 0;
  bool valid_ = false;
};

}  // namespace zentrel::terminal::detail
