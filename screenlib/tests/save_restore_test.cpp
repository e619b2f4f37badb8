/*
 * Tests saving parts of the screen to a buffer and putting them back. Two tables drive most of it:
 * a row holds a call and a function giving the expected bytes or screen, and OnBothPaths runs it
 * on a screen painted with a known pattern. Expectations are worked out before the call, while the
 * pattern is still whole, and memory outside the target is compared as well. The remaining tests
 * cover the size-checked versions, plain function pointers with buffers of several byte types, and
 * graphics modes, where nothing may be copied.
 */
#include <gtest/gtest.h>
#include <zentrel/screenlib/fill.h>
#include <zentrel/screenlib/save_restore.h>
#include <zentrel/screenlib/video_state.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "both_paths.h"
#include "expected_memory.h"
#include "virtual_screen.h"

namespace zentrel::testing {
namespace {

// Fills buffers before a call; a byte that still has this value afterwards counts as not written.
constexpr uint8_t kUntouched = 0xEE;
// More than the largest image read here, 4000 bytes for a whole page, so there is room behind it
// to catch writes past the end.
constexpr size_t kBufferBytes = 8192;

// The cells' bytes as an image would hold them.
enum What { kChar = 1, kAttr = 2, kCell = 3 };
std::vector<uint8_t> CellBytes(VirtualScreen& s, std::initializer_list<std::pair<int, int>> cells,
                               What what) {
  std::vector<uint8_t> bytes;
  for (const auto& [col, row] : cells) {
    // The kinds are bits: kCell is 3, so both tests hold and a cell gives its character first,
    // then its attribute, the order it has in video memory.
    if (what & kChar) bytes.push_back(s.Char(col, row));
    if (what & kAttr) bytes.push_back(s.Attr(col, row));
  }
  return bytes;
}

// The rectangle's bytes, row by row.
std::vector<uint8_t> RectBytes(VirtualScreen& s, int left, int top, int right, int bottom,
                               What what) {
  // Both corners are included and must come in rising order, or the result is empty. That is why
  // the cases with reversed corners pass 1, 1, 10, 8 here and expect the same 80 bytes.
  std::vector<uint8_t> bytes;
  for (int row = top; row <= bottom; ++row) {
    for (int col = left; col <= right; ++col) {
      if (what & kChar) bytes.push_back(s.Char(col, row));
      if (what & kAttr) bytes.push_back(s.Attr(col, row));
    }
  }
  return bytes;
}

// The 320 bytes around the end of the video buffer seen from page 3 of the colour adapter: its
// rows 128 (the buffer's last 160 bytes) and 129 (past the buffer, read as FFh).
std::vector<uint8_t> BufferEndBytes(VirtualScreen& s) {
  // Row 128 starts 127 * 160 = 20320 bytes into page 3, which itself begins B000h bytes into the
  // buffer. That leaves exactly 160 bytes, and the second row is made up of FFh.
  std::vector<uint8_t> bytes(s.pc().VideoMemory().end() - 160, s.pc().VideoMemory().end());
  bytes.resize(320, 0xFF);
  return bytes;
}

// One Get to try. The call writes into the buffer it is given, and expect reads the same bytes
// from the screen cell by cell. Most rows leave mode and page at their defaults.
struct GetCase {
  const char* name;
  void (*call)(uint8_t* buffer);
  std::vector<uint8_t> (*expect)(VirtualScreen&);
  uint8_t mode = 3;
  uint8_t page = 0;
};

// A rectangle skips from its right edge to the next row's left edge, while a screen run goes on
// through the row end: three cells from column 79 are 79, 80 and then column 1 of row 2.
const GetCase kGetCases[] = {
    {"attributes of a rectangle, row by row", [](uint8_t* b) { GetFrameAttr(3, 2, 5, 3, b); },
     [](VirtualScreen& s) {
       return CellBytes(s, {{3, 2}, {4, 2}, {5, 2}, {3, 3}, {4, 3}, {5, 3}}, kAttr);
     }},
    {"one cell: character, then attribute", [](uint8_t* b) { GetFrameCell(5, 3, 5, 3, b); },
     [](VirtualScreen& s) {
       return CellBytes(s, {{5, 3}}, kCell);
     }},
    {"characters, corners reversed", [](uint8_t* b) { GetFrameChar(10, 8, 1, 1, b); },
     [](VirtualScreen& s) { return RectBytes(s, 1, 1, 10, 8, kChar); }},
    {"characters, rows reversed", [](uint8_t* b) { GetFrameChar(1, 8, 10, 1, b); },
     [](VirtualScreen& s) { return RectBytes(s, 1, 1, 10, 8, kChar); }},
    {"screen run across a row end", [](uint8_t* b) { GetScrn(79, 1, 3, b); },
     [](VirtualScreen& s) {
       return CellBytes(s, {{79, 1}, {80, 1}, {1, 2}}, kCell);
     }},
    {"whole page as a cell image", [](uint8_t* b) { GetFrameCell(1, 1, 80, 25, b); },
     [](VirtualScreen& s) { return RectBytes(s, 1, 1, 80, 25, kCell); }},
    {"whole page as a screen run", [](uint8_t* b) { GetScrn(1, 1, 2000, b); },
     [](VirtualScreen& s) { return RectBytes(s, 1, 1, 80, 25, kCell); }},
    {"count 0 copies nothing", [](uint8_t* b) { GetScrn(1, 1, 0, b); },
     [](VirtualScreen&) { return std::vector<uint8_t>{}; }},
    {"40 columns",
     [](uint8_t* b) {
       GetScrn(40, 1, 2, b);
       // The run before it fills 4 bytes, two cells of two, so the attributes follow at b + 4 and
       // one comparison covers both calls.
       GetFrameAttr(40, 1, 40, 2, b + 4);
     },
     [](VirtualScreen& s) {
       // With 40 columns the cell after column 40 is column 1 of row 2; a routine still counting
       // 80 to the row would read another cell.
       std::vector<uint8_t> bytes = CellBytes(s, {{40, 1}, {1, 2}}, kCell);
       bytes.push_back(s.Attr(40, 1));
       bytes.push_back(s.Attr(40, 2));
       return bytes;
     },
     1},
    {"monochrome", [](uint8_t* b) { GetFrameCell(79, 25, 80, 25, b); },
     [](VirtualScreen& s) {
       return CellBytes(s, {{79, 25}, {80, 25}}, kCell);
     },
     7},
    {"a run past the video buffer reads FFh there", [](uint8_t* b) { GetScrn(1, 128, 160, b); },
     BufferEndBytes, 3, 3},
    {"a frame past the video buffer reads FFh there",
     [](uint8_t* b) { GetFrameCell(1, 128, 80, 129, b); }, BufferEndBytes, 3, 3},
};

// Every Get on both paths: the image in the buffer, nothing past it, the screen as it was.
TEST(SaveRestore, GetTableOnDirectAndSynchronisedPaths) {
  for (const GetCase& c : kGetCases) {
    OnBothPaths(
        {c.name, c.mode, c.page}, [](VirtualScreen& screen) { PaintPattern(screen); },
        [&](VirtualScreen& screen) {
          // Worked out before the call, so that a Get which damaged the screen could not also
          // change what is expected.
          const std::vector<uint8_t> expected = c.expect(screen);
          ExpectedMemory unchanged(screen);
          std::vector<uint8_t> buffer(kBufferBytes, kUntouched);
          c.call(buffer.data());
          // The image must fill the front of the buffer exactly, and everything behind it must
          // still be filler. For count 0 the image is empty, so the whole buffer has to be
          // untouched.
          EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + expected.size()),
                    expected);
          EXPECT_TRUE(std::all_of(buffer.begin() + expected.size(), buffer.end(),
                                  [](uint8_t b) { return b == kUntouched; }));
          EXPECT_EQ(unchanged.Differences(), "");
        });
  }
}

// One Put to try. Here expect does not return bytes: it marks the changes on a copy of the
// screen's memory, and whatever it leaves unmarked must stay as it was.
struct PutCase {
  const char* name;
  void (*call)();
  void (*expect)(ExpectedMemory&, VirtualScreen&);
  uint8_t mode = 3;
  uint8_t page = 0;
};

// Six different values, so that a swapped row or column shows up.
const uint8_t kSixBytes[] = {0x11, 0x12, 0x13, 0x14, 0x15, 0x16};

const PutCase kPutCases[] = {
    {"get then put elsewhere moves a block, the source stays",
     [] {
       // 10 columns by 5 rows of two-byte cells are 100 bytes.
       uint8_t image[100];
       GetFrameCell(1, 1, 10, 5, image);
       PutFrameCell(11, 6, 20, 10, image);
     },
     [](ExpectedMemory& e, VirtualScreen& s) {
       // Attrs gives two hex digits for each cell, so ten cells take 10 characters of text but 20
       // of attributes.
       for (int row = 1; row <= 5; ++row)
         e.Cells(11, row + 5, s.Text(row).substr(0, 10), s.Attrs(row).substr(0, 20));
     }},
    {"attributes only, corners reversed", [] { PutFrameAttr(3, 2, 1, 1, kSixBytes); },
     [](ExpectedMemory& e, VirtualScreen&) {
       // The corners 3, 2 and 1, 1 name the rectangle from (1, 1) to (3, 2). The bytes still go in
       // from the top left, three to a row, whichever corner came first.
       e.Cells(1, 1, "", "111213").Cells(1, 2, "", "141516");
     }},
    {"characters only", [] { PutFrameChar(1, 1, 3, 2, kSixBytes); },
     [](ExpectedMemory& e, VirtualScreen&) {
       e.Cells(1, 1, "\x11\x12\x13").Cells(1, 2, "\x14\x15\x16");
     }},
    {"a character image put back as attributes",
     [] {
       // Character images hold one byte for each cell, as attribute images do, so one can be put
       // back as the other: '1' to '4' become attributes 31h to 34h.
       uint8_t image[4];
       GetFrameChar(1, 1, 4, 1, image);
       PutFrameAttr(1, 1, 4, 1, image);
     },
     [](ExpectedMemory& e, VirtualScreen&) { e.Cells(1, 1, "", "31323334"); }},
    {"screen run across a row end",
     [] {
       const uint8_t run[] = {'x', 0x1E, 'y', 0x2E, 'z', 0x3E};
       PutScrn(79, 1, 3, run);
     },
     [](ExpectedMemory& e, VirtualScreen&) {
       e.Cells(79, 1, "xy", "1E2E").Cells(1, 2, "z", "3E");
     }},
    // A caller's buffer may lie in video memory itself. One cell behind the run, each cell is
    // read after it was written, as the PC's string moves read it: the first cell repeats.
    {"a buffer in video memory overlapping the run",
     [] {
       uint8_t* page =
           CurrentPcServices().VideoMemory().data() + (uint32_t{VideoSeg} * 16 - kVideoMemoryBase);
       // The source begins at cell (1, 1) and the run at (2, 1), so the second cell read is the
       // one just written, and the first spreads over columns 2 to 6.
       PutScrn(2, 1, 5, page);
       // The same overlap with a Get: two rows of 160 bytes and one cell further on is (2, 3), one
       // cell behind the source at (1, 3).
       GetScrn(1, 3, 5, page + 2 * 160 + 2);
     },
     [](ExpectedMemory& e, VirtualScreen& s) {
       e.Cells(2, 1, Repeated(s.Text(1).substr(0, 1), 5), Repeated(s.Attrs(1).substr(0, 2), 5))
           .Cells(2, 3, Repeated(s.Text(3).substr(0, 1), 5), Repeated(s.Attrs(3).substr(0, 2), 5));
     }},
    {"count 0 writes nothing", [] { PutScrn(1, 1, 0, kSixBytes); },
     [](ExpectedMemory&, VirtualScreen&) {}},
    {"a saved page comes back exactly",
     [] {
       std::vector<uint8_t> saved(4000);
       GetScrn(1, 1, 2000, saved.data());
       // Overwrites the whole page in between, so that the unchanged screen expected below can
       // come only from the Put.
       FillRowCell(1, 1, 2000, 0x2A4F);
       PutScrn(1, 1, 2000, saved.data());
     },
     [](ExpectedMemory&, VirtualScreen&) {}},
    {"40 columns", [] { PutFrameChar(40, 1, 40, 2, kSixBytes); },
     [](ExpectedMemory& e, VirtualScreen&) { e.Cells(40, 1, "\x11").Cells(40, 2, "\x12"); }, 1},
    {"monochrome", [] { PutFrameCell(80, 25, 80, 25, kSixBytes); },
     [](ExpectedMemory& e, VirtualScreen&) { e.Cells(80, 25, "\x11", "12"); }, 7},
    {"runs and frames past the video buffer are dropped there",
     [] {
       std::vector<uint8_t> run(320);
       for (size_t i = 0; i < run.size(); ++i) run[i] = i % 2 ? 0x77 : 'w';
       PutScrn(1, 128, 160, run.data());
       for (size_t i = 0; i < run.size(); ++i) run[i] = i % 2 ? 0x66 : 'v';
       // Reads 40 by 2 cells, 160 of the 320 bytes. Its first row replaces the right half of row
       // 128 and its second falls past the buffer, as the second row of the run did.
       PutFrameCell(41, 128, 80, 129, run.data());
     },
     [](ExpectedMemory& e, VirtualScreen&) {
       e.Cells(1, 128, Repeated("w", 40), Repeated("77", 40))
           .Cells(41, 128, Repeated("v", 40), Repeated("66", 40));
     },
     3, 3},
};

// Every Put on both paths: the image in the rectangle or run and no byte elsewhere.
TEST(SaveRestore, PutTableOnDirectAndSynchronisedPaths) {
  for (const PutCase& c : kPutCases) {
    OnBothPaths(
        {c.name, c.mode, c.page}, [](VirtualScreen& screen) { PaintPattern(screen); },
        [&](VirtualScreen& screen) {
          ExpectedMemory expected(screen);
          // Has to run before the call: the block move and the overlap cases take their expected
          // cells from the screen as it was painted.
          c.expect(expected, screen);
          c.call();
          EXPECT_EQ(expected.Differences(), "");
        });
  }
}

// Sized buffers are checked: the routine acts on a buffer of the image's size or larger and
// reports true; on a smaller one it does nothing and reports false.
TEST(SaveRestore, SizedBuffersAreChecked) {
  struct SizedCase {
    const char* name;
    size_t image_bytes;
    bool (*call)(std::span<uint8_t>);
  };
  // Sizes follow from the corners: 3 by 2 cells are 6 bytes of characters or attributes and 12 of
  // whole cells, and a run of 3 cells is 6. Several rows give reversed corners, so the size has to
  // be worked out from the ordered ones.
  const SizedCase cases[] = {
      {"GetFrameAttr", 6,
       [](std::span<uint8_t> b) { return zentrel::checked::GetFrameAttr(3, 2, 5, 3, b); }},
      {"GetFrameChar", 6,
       [](std::span<uint8_t> b) { return zentrel::checked::GetFrameChar(5, 3, 3, 2, b); }},
      {"GetFrameCell", 12,
       [](std::span<uint8_t> b) { return zentrel::checked::GetFrameCell(3, 3, 5, 2, b); }},
      {"GetScrn", 6, [](std::span<uint8_t> b) { return zentrel::checked::GetScrn(79, 1, 3, b); }},
      {"PutFrameAttr", 6,
       [](std::span<uint8_t> b) { return zentrel::checked::PutFrameAttr(3, 2, 5, 3, b); }},
      {"PutFrameChar", 6,
       [](std::span<uint8_t> b) { return zentrel::checked::PutFrameChar(5, 3, 3, 2, b); }},
      {"PutFrameCell", 12,
       [](std::span<uint8_t> b) { return zentrel::checked::PutFrameCell(3, 3, 5, 2, b); }},
      {"PutScrn", 6, [](std::span<uint8_t> b) { return zentrel::checked::PutScrn(79, 1, 3, b); }},
  };
  for (const SizedCase& c : cases) {
    // One byte short, an exact fit and some to spare; for 6 bytes these are 5, 6 and 9.
    for (size_t size : {c.image_bytes - 1, c.image_bytes, c.image_bytes + 3}) {
      VirtualScreen screen;
      PaintPattern(screen);
      ExpectedMemory unchanged(screen);
      std::vector<uint8_t> buffer(size, kUntouched);
      const bool done = c.call(buffer);
      // A Get shows in the buffer and a Put on the screen, so looking at both serves either kind
      // of routine.
      const bool acted =
          unchanged.Differences() != "" ||
          std::any_of(buffer.begin(), buffer.end(), [](uint8_t b) { return b != kUntouched; });
      EXPECT_EQ(done, size >= c.image_bytes) << c.name << " on " << size << " bytes";
      EXPECT_EQ(acted, done) << c.name << " on " << size << " bytes";
    }
  }
}

// C arrays and std::array of every byte type are checked buffers: a 4-byte array is too small
// for three cells and is left alone.
template <typename Byte>
void ExpectArraysChecked(VirtualScreen& screen) {
  // Cast once to the type under test and compared in that type: as a signed char this value is
  // negative and would not equal 0xEE as an int.
  const Byte untouched = static_cast<Byte>(kUntouched);
  Byte cells[4] = {untouched, untouched, untouched, untouched};
  std::array<Byte, 5> run;
  run.fill(untouched);
  // Generic, as it is used both on a C array and on a std::array; std::begin and std::end take
  // either.
  const auto all_untouched = [&](const auto& buffer) {
    return std::all_of(std::begin(buffer), std::end(buffer),
                       [&](Byte b) { return b == untouched; });
  };
  // Three cells need 6 bytes. The arrays hold 4 and 5, so a check that rounded or counted cells
  // instead of bytes would let one of them through.
  EXPECT_FALSE(zentrel::checked::GetFrameCell(1, 1, 3, 1, cells));
  EXPECT_FALSE(zentrel::checked::GetScrn(1, 1, 3, run));
  // A Put must also take a const array, since it only reads it.
  EXPECT_FALSE(zentrel::checked::PutScrn(1, 1, 3, std::as_const(run)));
  EXPECT_TRUE(all_untouched(cells));
  EXPECT_TRUE(all_untouched(run));
  // Two cells fit the 4 bytes exactly: cells[0] is the character of column 1 and cells[3] the
  // attribute of column 2.
  EXPECT_TRUE(zentrel::checked::GetFrameCell(1, 1, 2, 1, cells));
  EXPECT_EQ(static_cast<uint8_t>(cells[0]), screen.Char(1, 1));
  EXPECT_EQ(static_cast<uint8_t>(cells[3]), screen.Attr(2, 1));
}

TEST(SaveRestore, ArraysOfEveryByteTypeAreCheckedBuffers) {
  VirtualScreen screen;
  PaintPattern(screen);
  ExpectArraysChecked<char>(screen);
  ExpectArraysChecked<signed char>(screen);
  ExpectArraysChecked<uint8_t>(screen);
  ExpectArraysChecked<std::byte>(screen);
}

// The global names are the C routines, whose addresses a program keeps in tables as in C, and
// which take a buffer of any byte type as it is, unchecked.
TEST(SaveRestore, RoutinesTakeAnyByteBuffer) {
  using GetRun = void (*)(uint16_t, uint16_t, uint16_t, void*);
  using PutRun = void (*)(uint16_t, uint16_t, uint16_t, const void*);
  // These two lines hold the signatures in place: a changed parameter type, or a sized overload
  // alone under this name, would no longer compile.
  const GetRun get = GetScrn;
  const PutRun put = &PutScrn;
  VirtualScreen screen;
  PaintPattern(screen);
  char save[4000];
  get(1, 1, 2000, save);
  // Taken before the fill, so it describes the screen the Put has to bring back.
  ExpectedMemory saved(screen);
  FillRowCell(1, 1, 2000, 0x4107);
  put(1, 1, 2000, save);
  EXPECT_EQ(saved.Differences(), "");

  // Exactly as large as the images, 2 bytes for a cell and 1 for an attribute; nothing checks the
  // size here, so the caller must get it right.
  std::byte cell[2];
  signed char attribute[1];
  GetFrameCell(5, 3, 5, 3, cell);
  GetFrameAttr(5, 3, 5, 3, attribute);
  EXPECT_EQ(std::to_integer<uint8_t>(cell[0]), screen.Char(5, 3));
  EXPECT_EQ(static_cast<uint8_t>(attribute[0]), screen.Attr(5, 3));
}

TEST(SaveRestore, GraphicsModesCopyNothing) {
  VirtualScreen screen(zentrel::vpc::AdapterKind::kColour, 4);
  PaintPattern(screen);
  ExpectedMemory unchanged(screen);
  std::vector<uint8_t> buffer(kBufferBytes, kUntouched);
  for (uint16_t mode : {4, 5, 6, 8, 0x13, 0xFF, 0x0104}) {
    // The variable is set directly, without switching the adapter, because the routines decide by
    // it whether to copy.
    VideoMode = mode;
    GetFrameAttr(1, 1, 10, 5, buffer.data());
    GetFrameChar(1, 1, 10, 5, buffer.data());
    GetFrameCell(1, 1, 10, 5, buffer.data());
    GetScrn(1, 1, 2000, buffer.data());
    PutFrameAttr(1, 1, 10, 5, buffer.data());
    PutFrameChar(1, 1, 10, 5, buffer.data());
    PutFrameCell(1, 1, 10, 5, buffer.data());
    PutScrn(1, 1, 3, buffer.data());
    EXPECT_EQ(unchanged.Differences(), "") << mode;
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](uint8_t b) {
      return b == kUntouched;
    })) << mode;
  }
  // Not one pointer hide over all the calls: the routines turn back before they open video memory.
  EXPECT_EQ(screen.pc().mouse().hides, 0u);
}

}  // namespace
}  // namespace zentrel::testing
