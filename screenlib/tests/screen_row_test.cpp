// VideoCols set by hand to a width no mode has: a cell still lies where the 80-cell layout puts
// it, a run down a column or from row to row steps VideoCols × 2 bytes, and the cursor wraps at
// VideoCols. The in-memory paths must leave what the primitives leave row by row.
#include <gtest/gtest.h>
#include <zentrel/screenlib/screenlib.h>

#include <functional>
#include <string>

#include "both_paths.h"
#include "virtual_screen.h"

namespace zentrel::testing {
namespace {

TEST(HandSetRowWidth, PlacesCellsInTheLayoutAndStepsByVideoCols) {
  VirtualScreen screen;
  VideoCols = 64;
  FillColChar(2, 2, 3, 'x');  // starts at cell (1, 1) of the 80-cell layout, then 128 bytes down
  EXPECT_EQ(screen.At(162), 'x');
  EXPECT_EQ(screen.At(162 + 128), 'x');
  EXPECT_EQ(screen.At(162 + 256), 'x');
  EXPECT_EQ(screen.At(162 + 384), ' ');

  GotoxyAbs(60, 1);
  WriteSt("0123456789");  // column 59 + 10 wraps at 64
  EXPECT_EQ(WhereXAbs(), 6);
  EXPECT_EQ(WhereYAbs(), 2);

  VideoCols = 0;  // no division by it
  GotoxyAbs(75, 1);
  WriteSt("0123456789");
  EXPECT_EQ(WhereXAbs(), 5);
  EXPECT_EQ(WhereYAbs(), 2);
}

TEST(HandSetRowWidth, InMemoryPathsMatchThePrimitives) {
  uint8_t image[2 * 80 * 25] = {};
  for (size_t i = 0; i < sizeof image; ++i) image[i] = static_cast<uint8_t>(i * 7);
  uint8_t saved[sizeof image];
  const struct {
    const char* name;
    std::function<void()> call;
  } kCalls[] = {
      {"FillFrameCell", [] { FillFrameCell(3, 2, 30, 9, 0x411E); }},
      {"FillFrameAttr", [] { FillFrameAttr(3, 2, 30, 9, 0x70); }},
      {"FillColCell", [] { FillColCell(5, 1, 20, 0x4207); }},
      {"ScrollLeft", [] { ScrollLeft(2, 3, 40, 12, 0x17, 3); }},
      {"ScrollRight", [] { ScrollRight(2, 3, 40, 12, 0x17, 3); }},
      {"PutFrameCell", [&] { PutFrameCell(1, 1, 64, 10, image); }},
      {"PutFrameChar", [&] { PutFrameChar(4, 4, 20, 12, image); }},
      {"GetFrameCell, then PutFrameCell elsewhere",
       [&] {
         GetFrameCell(1, 1, 64, 5, saved);
         PutFrameCell(1, 11, 64, 15, saved);
       }},
      {"FrameWin",
       [] {
         SetWin(3, 2, 50, 12);
         FrameWin('a', 'b', 'c', 'd', '-', '|', 0x1E);
       }},
  };
  for (const uint16_t columns : {64, 100, 0}) {
    for (const auto& c : kCalls) {
      const std::string name = std::string(c.name) + ", VideoCols " + std::to_string(columns);
      OnBothPaths(
          {name.c_str()},
          [&](VirtualScreen& screen) {
            VideoCols = columns;
            for (uint16_t i = 0; i < 8000; ++i) screen.At(i) = static_cast<uint8_t>(i * 13 + 5);
          },
          [&](VirtualScreen&) { c.call(); });
    }
  }
}

}  // namespace
}  // namespace zentrel::testing
