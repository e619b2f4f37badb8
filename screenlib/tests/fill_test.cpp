/*
 * Runs a table of row, column and frame fills and compares the whole video buffer, not just the
 * target cells, with a computed expectation. Each entry gives a mode, a page, a call and a
 * function that writes the changed cells into an ExpectedMemory. The graphics-mode test instead
 * keeps one copy of the buffer and requires it to match still after the fills.
 */
#include <gtest/gtest.h>
#include <zentrel/screenlib/fill.h>
#include <zentrel/screenlib/video_state.h>

#include <string>
#include <vector>

#include "both_paths.h"
#include "expected_memory.h"
#include "virtual_screen.h"

namespace zentrel::testing {
namespace {

// Both function members are plain pointers, so the lambdas in the table must capture nothing.
// Entries that leave off mode and page run in mode 3 on page 0.
struct FillCase {
  const char* name;
  void (*call)();
  void (*expect)(ExpectedMemory&);
  uint8_t mode = 3;
  uint8_t page = 0;
};

void WholePageAttr4F(ExpectedMemory& e) { e.Cells(1, 1, "", Repeated("4F", 2000)); }

// Fills of one kind use the low byte of their value, so 178h writes 78h, 'x'. Cell fills take the
// character from the high byte and the attribute from the low one, so 411Eh writes 'A' in 1Eh.
const FillCase kFillCases[] = {
    {"row attr", [] { FillRowAttr(16, 11, 50, 0x30); },
     [](ExpectedMemory& e) { e.Cells(16, 11, "", Repeated("30", 50)); }},
    {"row char wraps at the row end, low byte of ch", [] { FillRowChar(79, 1, 4, 0x178); },
     [](ExpectedMemory& e) { e.Cells(79, 1, "xx").Cells(1, 2, "xx"); }},
    {"row cell over the whole page, character from the high byte",
     [] { FillRowCell(1, 1, 2000, 0x411E); },
     [](ExpectedMemory& e) { e.Cells(1, 1, Repeated("A", 2000), Repeated("1E", 2000)); }},
    {"count 0 writes nothing",
     [] {
       FillRowCell(5, 5, 0, 0x4130);
       FillColCell(5, 5, 0, 0x4130);
       FillRowAttr(5, 5, 0, 0x30);
       FillColChar(5, 5, 0, 'x');
     },
     [](ExpectedMemory&) {}},
    {"column attr, low byte of attr", [] { FillColAttr(3, 2, 4, 0x130); },
     [](ExpectedMemory& e) {
       for (int row = 2; row <= 5; ++row) e.Cells(3, row, "", "30");
     }},
    {"column char down the whole page", [] { FillColChar(1, 1, 25, '+'); },
     [](ExpectedMemory& e) {
       for (int row = 1; row <= 25; ++row) e.Cells(1, row, "+");
     }},
    {"column cell", [] { FillColCell(80, 20, 3, 0x421F); },
     [](ExpectedMemory& e) {
       for (int row = 20; row <= 22; ++row) e.Cells(80, row, "B", "1F");
     }},
    {"frame attr", [] { FillFrameAttr(1, 1, 80, 25, 0x4F); }, WholePageAttr4F},
    {"frame attr, corners reversed", [] { FillFrameAttr(80, 25, 1, 1, 0x4F); }, WholePageAttr4F},
    {"frame attr, rows reversed", [] { FillFrameAttr(1, 25, 80, 1, 0x4F); }, WholePageAttr4F},
    {"frame attr, columns reversed", [] { FillFrameAttr(80, 1, 1, 25, 0x4F); }, WholePageAttr4F},
    {"frame of one cell", [] { FillFrameChar(5, 3, 5, 3, 0x123); },
     [](ExpectedMemory& e) { e.Cells(5, 3, "#"); }},
    {"frame cell", [] { FillFrameCell(10, 4, 12, 6, 0x2A70); },
     [](ExpectedMemory& e) {
       for (int row = 4; row <= 6; ++row) e.Cells(10, row, "***", "707070");
     }},
    {"cell fills keep every bit of the attribute, blink and bright background included",
     [] {
       // Bit 7 is set in F9h, 80h and FFh; a fill that masked it off would leave 79h, 00h and 7Fh.
       FillRowCell(1, 1, 2, 0x41F9);
       FillColCell(1, 2, 2, 0x4280);
       FillFrameCell(10, 4, 11, 5, 0x43FF);
     },
     [](ExpectedMemory& e) {
       e.Cells(1, 1, "AA", "F9F9").Cells(1, 2, "B", "80").Cells(1, 3, "B", "80");
       e.Cells(10, 4, "CC", "FFFF").Cells(10, 5, "CC", "FFFF");
     }},
    {"40 columns: rows wrap at column 40, columns step a 40-cell row",
     [] {
       // Row 1 has one cell left at column 40, so the second 'x' lands at column 1 of row 2.
       // Stepping by 80-cell rows would break the column and the frame below.
       FillRowChar(40, 1, 2, 'x');
       FillColAttr(2, 1, 3, 0x5A);
       FillFrameChar(39, 24, 40, 25, '#');
     },
     [](ExpectedMemory& e) {
       e.Cells(40, 1, "x").Cells(1, 2, "x");
       for (int row = 1; row <= 3; ++row) e.Cells(2, row, "", "5A");
       e.Cells(39, 24, "##").Cells(39, 25, "##");
     },
     1},
    {"monochrome", [] { FillFrameCell(1, 1, 2, 2, 0x5870); },
     [](ExpectedMemory& e) { e.Cells(1, 1, "XX", "7070").Cells(1, 2, "XX", "7070"); }, 7},
    {"a run past the last cell goes on behind the page", [] { FillRowCell(80, 25, 3, 0x5A1F); },
     [](ExpectedMemory& e) { e.Cells(80, 25, "Z", "1F").Cells(1, 26, "ZZ", "1F1F"); }},
    {"column 0 wraps to offset FFFEh", [] { FillColChar(0, 1, 1, 'q'); },
     [](ExpectedMemory& e) { e.Byte(0xFFFE, 'q'); }, 7},
    {"a frame from column 0 wraps round to the page's first cell",
     [] { FillFrameAttr(0, 1, 1, 1, 0x11); }, [](ExpectedMemory& e) { e.Cells(1, 1, "", "11"); }},
    {"a run off the end of the video buffer is dropped there",
     [] {
       // Page 3 starts 5000h bytes before the end of the buffer, room for 10240 cells, far fewer
       // than the FFFFh asked for. The 'q' goes to offset FFFEh, also past the end, so it is not
       // expected anywhere.
       FillRowChar(1, 1, 0xFFFF, 'z');
       FillColChar(0, 1, 1, 'q');
     },
     [](ExpectedMemory& e) { e.Cells(1, 1, Repeated("z", 0x5000 / 2)); }, 3, 3},
};

// Every case on the direct path and on the synchronised one: the bytes expected, the same on
// both, and no snow when the stores wait for the retrace.
TEST(Fill, TableOnDirectAndSynchronisedPaths) {
  for (const FillCase& c : kFillCases) {
    OnBothPaths(
        {c.name, c.mode, c.page}, [](VirtualScreen&) {},
        [&](VirtualScreen& screen) {
          // The constructor copies the buffer and reads VideoSeg, so it has to run after the
          // screen is set up and before the call changes memory.
          ExpectedMemory expected(screen);
          c.expect(expected);
          c.call();
          EXPECT_EQ(expected.Differences(), "");
        });
  }
}

TEST(Fill, GraphicsModesWriteNothing) {
  VirtualScreen screen(zentrel::vpc::AdapterKind::kColour, 4);
  const std::vector<uint8_t> before(screen.pc().VideoMemory().begin(),
                                    screen.pc().VideoMemory().end());
  for (uint16_t mode : {4, 5, 6, 8, 0x13, 0xFF, 0x0104}) {
    VideoMode = mode;
    FillColAttr(1, 1, 5, 0x30);
    FillColChar(1, 1, 5, 'x');
    FillColCell(1, 1, 5, 0x4107);
    FillRowAttr(1, 1, 5, 0x30);
    FillRowChar(1, 1, 5, 'x');
    FillRowCell(1, 1, 5, 0x4107);
    FillFrameAttr(1, 1, 5, 5, 0x30);
    FillFrameChar(1, 1, 5, 5, 'x');
    FillFrameCell(1, 1, 5, 5, 0x4107);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), screen.pc().VideoMemory().begin()))
        << mode;
  }
  // A refused fill must leave the mouse pointer alone too; the count is read before the text-mode
  // fill below, which is meant to write.
  EXPECT_EQ(screen.pc().mouse().hides, 0u);
  // Only the low byte of VideoMode counts: 0103h is text mode 3.
  VideoMode = 0x0103;
  FillRowChar(1, 1, 1, 'x');
  EXPECT_EQ(screen.Char(1, 1), 'x');
}

}  // namespace
}  // namespace zentrel::testing
