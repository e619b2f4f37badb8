// Test helper: the page a test expects, built from runs along single rows, compared with the
// shown page row by row (characters and attributes).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "virtual_screen.h"

namespace zentrel::testing {

class ExpectedPage {
 public:
  explicit ExpectedPage(int columns, char blank = ' ', uint8_t attribute = 0x07)
      : columns_(columns),
        text_(25, std::string(columns, blank)),
        attrs_(25, std::string(columns * 2, ' ')) {
    for (int row = 1; row <= 25; ++row) SetAttrs(1, row, columns, attribute);
  }

  // `text` from `column`, `row` (1-based) in `attribute`; the run must stay on its row.
  ExpectedPage& Put(int column, int row, std::string_view text, uint8_t attribute) {
    EXPECT_LE(column - 1 + static_cast<int>(text.size()), columns_) << "run leaves row " << row;
    text_[row - 1].replace(column - 1, text.size(), text);
    SetAttrs(column, row, static_cast<int>(text.size()), attribute);
    return *this;
  }

  void Check(VirtualScreen& screen) const {
    for (int row = 1; row <= 25; ++row) {
      EXPECT_EQ(screen.Text(row), text_[row - 1]) << "characters of row " << row;
      EXPECT_EQ(screen.Attrs(row), attrs_[row - 1]) << "attributes of row " << row;
    }
  }

 private:
  void SetAttrs(int column, int row, int count, uint8_t attribute) {
    attrs_[row - 1].replace((column - 1) * 2, count * 2, Repeated(Hex(attribute), count));
  }

  int columns_;
  std::vector<std::string> text_;
  std::vector<std::string> attrs_;
};

}  // namespace zentrel::testing
