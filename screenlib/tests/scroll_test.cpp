/*
 * Checks the sideways and vertical scroll routines by comparing video memory with a prediction
 * made before each call. Most checks are table rows: a row names a screen mode and page, makes the
 * call and describes the cells that should change, and a shared runner paints a known pattern,
 * builds the prediction, scrolls and compares. Bytes that a row does not mention are expected to
 * keep their painted value, so a scroll that writes outside its rectangle fails too. Graphics
 * modes are tested apart from the tables, because there the outcome is read from the console the
 * PC shows.
 */
#include <gtest/gtest.h>
#include <zentrel/screenlib/scroll.h>
#include <zentrel/screenlib/video_state.h>

#include <span>
#include <string>
#include <vector>

#include "both_paths.h"
#include "expected_memory.h"
#include "virtual_screen.h"

namespace zentrel::testing {
namespace {

// One table row. Both actions are plain function pointers, so the lambdas in the tables can
// capture nothing and must take what they need from their arguments or from constants. A row that
// leaves out mode and page runs in mode 3 on page 0.
struct ScrollCase {
  const char* name;
  void (*call)();
  void (*expect)(ExpectedMemory&, VirtualScreen&);
  uint8_t mode = 3;
  uint8_t page = 0;
};

void Unchanged(ExpectedMemory&, VirtualScreen&) {}

// Rows 5 and 6, columns 11 to 20, all blank in attribute 4Eh.
void BlankRows5And6(ExpectedMemory& e, VirtualScreen&) {
  e.Cells(11, 5, Repeated(" ", 10), Repeated("4E", 10))
      .Cells(11, 6, Repeated(" ", 10), Repeated("4E", 10));
}

// The painted row 5 holds "1234567890" in columns 11 to 20, attributes 5Bh, 5Ch, ... 5Fh, 50h ...
const ScrollCase kSidewaysCases[] = {
    {"left by 0", [] { ScrollLeft(11, 5, 20, 6, 0x4E, 0); }, Unchanged},
    {"right by 0", [] { ScrollRight(11, 5, 20, 6, 0x4E, 0); }, Unchanged},
    {"left by 1", [] { ScrollLeft(11, 5, 20, 5, 0x4E, 1); },
     [](ExpectedMemory& e, VirtualScreen&) {
       // Text has one character a cell and attributes two hex digits a cell, so moving by one cell
       // drops "1" and "5B" and brings in a blank and "4E".
       e.Cells(11, 5, "234567890 ", "5C5D5E5F50515253544E");
     }},
    {"left by 3", [] { ScrollLeft(11, 5, 20, 5, 0x14E, 3); },
     [](ExpectedMemory& e, VirtualScreen&) {
       // The call passes 14Eh, yet the three cells that come in hold 4Eh: only the low byte of the
       // attribute is used.
       e.Cells(11, 5, "4567890   ", "5E5F50515253544E4E4E");
     }},
    {"left by 3, corners reversed", [] { ScrollLeft(20, 5, 11, 5, 0x4E, 3); },
     [](ExpectedMemory& e, VirtualScreen&) {
       e.Cells(11, 5, "4567890   ", "5E5F50515253544E4E4E");
     }},
    {"right by 3", [] { ScrollRight(11, 5, 20, 5, 0x4E, 3); },
     [](ExpectedMemory& e, VirtualScreen&) {
       e.Cells(11, 5, "   1234567", "4E4E4E5B5C5D5E5F5051");
     }},
    {"right by 1 over two rows, corners reversed", [] { ScrollRight(20, 6, 11, 5, 0x4E, 1); },
     [](ExpectedMemory& e, VirtualScreen&) {
       e.Cells(11, 5, " 123456789", "4E5B5C5D5E5F50515253");
       e.Cells(11, 6, " 123456789", "4E6B6C6D6E6F60616263");
     }},
    {"left by the width", [] { ScrollLeft(11, 5, 20, 6, 0x4E, 10); }, BlankRows5And6},
    {"left by more than the width", [] { ScrollLeft(11, 5, 20, 6, 0x4E, 11); }, BlankRows5And6},
    {"right by more than the width", [] { ScrollRight(11, 5, 20, 6, 0x4E, 0xFFFF); },
     BlankRows5And6},
    {"the whole page left by 1", [] { ScrollLeft(1, 1, 80, 25, 0x4E, 1); },
     [](ExpectedMemory& e, VirtualScreen& s) {
       // The prediction comes from the painted rows themselves: substr(1) drops one character and
       // substr(2) the two hex digits of its attribute.
       for (int row = 1; row <= 25; ++row)
         e.Cells(1, row, s.Text(row).substr(1) + " ", s.Attrs(row).substr(2) + "4E");
     }},
    {"40 columns", [] { ScrollRight(1, 1, 40, 2, 0x4E, 1); },
     [](ExpectedMemory& e, VirtualScreen& s) {
       for (int row = 1; row <= 2; ++row)
         e.Cells(1, row, " " + s.Text(row).substr(0, 39), "4E" + s.Attrs(row).substr(0, 78));
     },
     1},
    {"monochrome", [] { ScrollLeft(79, 25, 80, 25, 0x70, 1); },
     [](ExpectedMemory& e, VirtualScreen&) { e.Cells(79, 25, "0 ", "9070"); }, 7},
    // From page 3 rows 127 and 128 are the last of the video buffer; rows 129 and 130 lie past it.
    {"rows past the video buffer are dropped there",
     [] {
       // The two calls do not cancel out. The left scroll loses column 1 and the right scroll
       // brings a blank in there, while columns 2 to 80 return to where they were.
       ScrollLeft(1, 127, 80, 130, 0x4E, 1);
       ScrollRight(1, 127, 80, 130, 0x4E, 1);
     },
     [](ExpectedMemory& e, VirtualScreen& s) {
       for (int row = 127; row <= 128; ++row) {
         e.Cells(1, row, " " + s.Text(row).substr(1), "4E" + s.Attrs(row).substr(2));
       }
     },
     3, 3},
};

const ScrollCase kVerticalCases[] = {
    {"up by 1", [] { ScrollUp(1, 2, 80, 4, 0x4E, 1); },
     [](ExpectedMemory& e, VirtualScreen& s) {
       // Row 2 takes row 3 and row 3 takes row 4, both as painted: Cells changes the prediction
       // and not the screen, so the order of these calls does not matter.
       e.Cells(1, 2, s.Text(3), s.Attrs(3)).Cells(1, 3, s.Text(4), s.Attrs(4));
       e.Cells(1, 4, Repeated(" ", 80), Repeated("4E", 80));
     }},
    {"down by 1", [] { ScrollDown(1, 2, 80, 4, 0x4E, 1); },
     [](ExpectedMemory& e, VirtualScreen& s) {
       e.Cells(1, 4, s.Text(3), s.Attrs(3)).Cells(1, 3, s.Text(2), s.Attrs(2));
       e.Cells(1, 2, Repeated(" ", 80), Repeated("4E", 80));
     }},
    {"only the low bytes count", [] { ScrollUp(257, 258, 336, 260, 0x14E, 0x101); },
     [](ExpectedMemory& e, VirtualScreen& s) {
       // The low bytes of 257, 258, 336 and 260 are 1, 2, 80 and 4, and that of 101h is 1, so the
       // outcome is that of "up by 1".
       e.Cells(1, 2, s.Text(3), s.Attrs(3)).Cells(1, 3, s.Text(4), s.Attrs(4));
       e.Cells(1, 4, Repeated(" ", 80), Repeated("4E", 80));
     }},
    {"up by 0 blanks the rectangle", [] { ScrollUp(11, 5, 20, 6, 0x4E, 0); }, BlankRows5And6},
    {"up by 256 blanks the rectangle", [] { ScrollUp(11, 5, 20, 6, 0x4E, 256); }, BlankRows5And6},
    {"down by 0 blanks the rectangle", [] { ScrollDown(11, 5, 20, 6, 0x4E, 0); }, BlankRows5And6},
};

void RunCases(std::span<const ScrollCase> cases) {
  for (const ScrollCase& c : cases) {
    // The page 3 row needs 128 painted rows because it scrolls down to the end of the video
    // buffer; the others stay within 25.
    OnBothPaths(
        {c.name, c.mode, c.page},
        [&](VirtualScreen& screen) { PaintPattern(screen, c.page == 3 ? 128 : 25); },
        [&](VirtualScreen& screen) {
          ExpectedMemory expected(screen);
          // Must run before the scroll, since the prediction reads the screen's rows while they
          // still hold the pattern.
          c.expect(expected, screen);
          c.call();
          EXPECT_EQ(expected.Differences(), "");
        });
  }
}

// Sideways scrolls on both paths: the same bytes, and no snow when they wait for the retrace.
TEST(Scroll, SidewaysTableOnDirectAndSynchronisedPaths) { RunCases(kSidewaysCases); }

TEST(Scroll, VerticalTable) { RunCases(kVerticalCases); }

// In a graphics mode the sideways scrolls leave memory alone; the BIOS still scrolls the console.
TEST(Scroll, GraphicsModes) {
  VirtualScreen screen(zentrel::vpc::AdapterKind::kColour, 4);
  PaintPattern(screen);
  ExpectedMemory unchanged(screen);
  for (uint16_t mode : {4, 5, 6, 8, 0x13, 0xFF, 0x0104}) {
    // Only the library's variable changes here; the virtual PC itself stays in mode 4 throughout.
    VideoMode = mode;
    ScrollLeft(1, 1, 40, 25, 0x4E, 1);
    ScrollRight(1, 1, 40, 25, 0x4E, 1);
    EXPECT_EQ(unchanged.Differences(), "") << mode;
  }
  // Not one of the sideways calls hid the mouse pointer, so they touched neither memory nor
  // pointer.
  EXPECT_EQ(screen.pc().mouse().hides, 0u);

  screen.pc().Teletype('X');
  const auto shown_char = [&](int col, int row) {
    return screen.pc().ShownCells()[((row - 1) * 40 + col - 1) * 2];
  };
  ASSERT_EQ(shown_char(1, 1), 'X');
  // The X goes from row 1 to row 3, then up to row 2, and the last check sees that its old place
  // was blanked.
  ScrollDown(1, 1, 40, 25, 0x07, 2);
  EXPECT_EQ(shown_char(1, 3), 'X');
  ScrollUp(1, 1, 40, 25, 0x07, 1);
  EXPECT_EQ(shown_char(1, 2), 'X');
  EXPECT_EQ(shown_char(1, 3), ' ');
}

}  // namespace
}  // namespace zentrel::testing
