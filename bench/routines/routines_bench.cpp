// Every block routine as a new user first runs it (the default headless PC, mode 3, SnowCheck 0:
// the direct path) beside the plainest code that does the same work on the same page: a loop of
// 16-bit stores for a cell fill, a loop of byte stores for a character or attribute fill, memcpy
// per row for a copy, memmove per row and a fill of the vacated cells for a scroll. Then each
// routine on the synchronised path (SnowCheck 1): its CPU time per call and the snow it made.
#include <paired_rounds.h>
#include <zentrel/screenlib/screenlib.h>
#include <zentrel/vpc/virtual_pc.h>

#include <array>
#include <cstring>
#include <string>

namespace {

constexpr int kCols = 80;
constexpr int kRows = 25;
// 160 bytes a row, hence 4000 for the page.
constexpr int kRowBytes = kCols * 2;
constexpr int kPageBytes = kRowBytes * kRows;

// The page the library draws on, as VideoSeg addresses it.
uint8_t* Page() {
  return zentrel::CurrentPcServices().VideoMemory().data() +
         (uint32_t{VideoSeg} * 16 - zentrel::kVideoMemoryBase);
}

// Filled on the first call and never refilled: the Get figures write into it and the Put figures
// send out whatever it then holds. The peers use at most the first 4000 of its 8000 bytes.
std::array<uint8_t, kPageBytes * 2>& Image() {
  static std::array<uint8_t, kPageBytes* 2> image = [] {
    std::array<uint8_t, kPageBytes * 2> bytes{};
    // The cast keeps the low eight bits, so byte 37 is 259 - 256 = 3; as 7 is odd, the pattern
    // runs through all 256 values before it repeats.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    return bytes;
  }();
  return image;
}

// The plainest code's pieces, on the page at `page`.
void StoreCells(uint8_t* to, int count, uint16_t cell) {
  // memcpy stores the two bytes without asking for an aligned address or breaking the aliasing
  // rules, as a cast to uint16_t* could.
  for (int i = 0; i < count; ++i) std::memcpy(to + 2 * i, &cell, 2);
}
// Writes one byte of each cell and skips the other: a pointer to the cell fills characters, one
// byte further on fills attributes. From p + 1, 2000 stores end at offset 3999, the last byte of
// the page.
void StoreBytes(uint8_t* to, int count, uint8_t value) {
  for (int i = 0; i < count; ++i) to[2 * i] = value;
}
// Packs one byte of each cell into consecutive bytes; CopyBytesIn spreads them out again and
// leaves the bytes between untouched.
void CopyBytesOut(uint8_t* to, const uint8_t* from, int count) {
  for (int i = 0; i < count; ++i) to[i] = from[2 * i];
}
void CopyBytesIn(uint8_t* to, const uint8_t* from, int count) {
  for (int i = 0; i < count; ++i) to[2 * i] = from[i];
}
// Columns and rows count from 0 here but from 1 in the library's calls, so the peer of a frame
// starting at (11, 5) uses Cell(p, 10, 4), at byte (4 * 80 + 10) * 2 = 660.
uint8_t* Cell(uint8_t* page, int col, int row) { return page + (row * kCols + col) * 2; }
uint16_t CellOf(uint8_t character, uint8_t attribute) {
  const uint8_t bytes[2] = {character, attribute};
  uint16_t cell;
  std::memcpy(&cell, bytes, 2);
  return cell;
}

// A routine beside its peer: both take a byte that changes every call, so no call repeats the
// stores of the one before.
struct Figure {
  // Starts the row's label in the table, and --filter is matched against the label with its
  // suffix.
  const char* name;
  // A plain function pointer, so the lambdas in the table can capture nothing; what varies comes
  // in through the argument.
  void (*routine)(uint8_t);
  const char* peer_name;
  void (*peer)(uint8_t*, uint8_t);
};

// 77 characters, which fit one row from column 1; the figure's name states the length, so change
// both together.
const char kText[] =
    "The quick brown fox jumps over the lazy dog, and the dog lets him: 0123456789";

// The library's frames give both corners inclusively: 11, 5, 50, 16 is 40 columns by 12 rows. Its
// cell argument carries v in the high byte and 0x1E in the low one, while the peer lays v down
// first: for v = 0x41 the routine is passed 0x411E and the peer stores the bytes 41 1E.
const Figure kFigures[] = {
    {"FillRowCell 2000", [](uint8_t v) { FillRowCell(1, 1, 2000, uint16_t(v << 8 | 0x1E)); },
     "16-bit store loop", [](uint8_t* p, uint8_t v) { StoreCells(p, 2000, CellOf(v, 0x1E)); }},
    {"FillRowChar 2000", [](uint8_t v) { FillRowChar(1, 1, 2000, v); }, "byte store loop",
     [](uint8_t* p, uint8_t v) { StoreBytes(p, 2000, v); }},
    {"FillRowAttr 2000", [](uint8_t v) { FillRowAttr(1, 1, 2000, v); }, "byte store loop",
     [](uint8_t* p, uint8_t v) { StoreBytes(p + 1, 2000, v); }},
    {"FillColCell 25", [](uint8_t v) { FillColCell(5, 1, 25, uint16_t(v << 8 | 0x1E)); },
     "16-bit store loop",
     [](uint8_t* p, uint8_t v) {
       const uint16_t cell = CellOf(v, 0x1E);
       for (int row = 0; row < kRows; ++row) std::memcpy(Cell(p, 4, row), &cell, 2);
     }},
    {"FillColChar 25", [](uint8_t v) { FillColChar(5, 1, 25, v); }, "byte store loop",
     [](uint8_t* p, uint8_t v) {
       for (int row = 0; row < kRows; ++row) *Cell(p, 4, row) = v;
     }},
    {"FillFrameCell 40x12",
     [](uint8_t v) { FillFrameCell(11, 5, 50, 16, uint16_t(v << 8 | 0x1E)); },
     "16-bit store loop per row",
     [](uint8_t* p, uint8_t v) {
       // Rows 4 to 15 counted from 0 are the routine's rows 5 to 16.
       for (int row = 4; row < 16; ++row) StoreCells(Cell(p, 10, row), 40, CellOf(v, 0x1E));
     }},
    {"FillFrameCell 80x25", [](uint8_t v) { FillFrameCell(1, 1, 80, 25, uint16_t(v << 8 | 0x1E)); },
     "16-bit store loop per row",
     [](uint8_t* p, uint8_t v) {
       for (int row = 0; row < kRows; ++row) StoreCells(Cell(p, 0, row), kCols, CellOf(v, 0x1E));
     }},
    {"FillFrameChar 40x12", [](uint8_t v) { FillFrameChar(11, 5, 50, 16, v); },
     "byte store loop per row",
     [](uint8_t* p, uint8_t v) {
       for (int row = 4; row < 16; ++row) StoreBytes(Cell(p, 10, row), 40, v);
     }},
    {"FillFrameAttr 80x25", [](uint8_t v) { FillFrameAttr(1, 1, 80, 25, v); },
     "byte store loop per row",
     [](uint8_t* p, uint8_t v) {
       for (int row = 0; row < kRows; ++row) StoreBytes(Cell(p, 0, row) + 1, kCols, v);
     }},
    {"GetFrameCell 40x12", [](uint8_t) { GetFrameCell(11, 5, 50, 16, Image().data()); },
     "memcpy per row",
     [](uint8_t* p, uint8_t) {
       // The 80 is bytes, 40 cells of two, not kCols. The rows lie end to end in the image, 960
       // bytes in all, though they are 160 bytes apart on the page.
       for (int row = 0; row < 12; ++row)
         std::memcpy(Image().data() + row * 80, Cell(p, 10, row + 4), 80);
     }},
    {"GetFrameCell 80x25", [](uint8_t) { GetFrameCell(1, 1, 80, 25, Image().data()); },
     "memcpy per row",
     [](uint8_t* p, uint8_t) {
       for (int row = 0; row < kRows; ++row)
         std::memcpy(Image().data() + row * kRowBytes, Cell(p, 0, row), kRowBytes);
     }},
    {"GetFrameChar 80x25", [](uint8_t) { GetFrameChar(1, 1, 80, 25, Image().data()); },
     "byte copy loop per row",
     [](uint8_t* p, uint8_t) {
       // Only characters are taken, so a row fills 80 bytes of the image and the page 2000.
       for (int row = 0; row < kRows; ++row)
         CopyBytesOut(Image().data() + row * kCols, Cell(p, 0, row), kCols);
     }},
    {"PutFrameCell 40x12", [](uint8_t) { PutFrameCell(11, 5, 50, 16, Image().data()); },
     "memcpy per row",
     [](uint8_t* p, uint8_t) {
       for (int row = 0; row < 12; ++row)
         std::memcpy(Cell(p, 10, row + 4), Image().data() + row * 80, 80);
     }},
    {"PutFrameCell 80x25", [](uint8_t) { PutFrameCell(1, 1, 80, 25, Image().data()); },
     "memcpy per row",
     [](uint8_t* p, uint8_t) {
       for (int row = 0; row < kRows; ++row)
         std::memcpy(Cell(p, 0, row), Image().data() + row * kRowBytes, kRowBytes);
     }},
    {"PutFrameAttr 80x25", [](uint8_t) { PutFrameAttr(1, 1, 80, 25, Image().data()); },
     "byte copy loop per row",
     [](uint8_t* p, uint8_t) {
       for (int row = 0; row < kRows; ++row)
         CopyBytesIn(Cell(p, 0, row) + 1, Image().data() + row * kCols, kCols);
     }},
    {"GetScrn 2000", [](uint8_t) { GetScrn(1, 1, 2000, Image().data()); }, "memcpy",
     [](uint8_t* p, uint8_t) { std::memcpy(Image().data(), p, kPageBytes); }},
    {"PutScrn 2000", [](uint8_t) { PutScrn(1, 1, 2000, Image().data()); }, "memcpy",
     [](uint8_t* p, uint8_t) { std::memcpy(p, Image().data(), kPageBytes); }},
    {"ClrWin 80x25", [](uint8_t v) { ClrWin(1, 1, 80, 25, v); }, "16-bit store loop per row",
     [](uint8_t* p, uint8_t v) {
       // Here the changing byte is the attribute and the character stays a space.
       for (int row = 0; row < kRows; ++row) StoreCells(Cell(p, 0, row), kCols, CellOf(' ', v));
     }},
    {"ScrollUp 80x25 by 1", [](uint8_t v) { ScrollUp(1, 1, 80, 25, v, 1); },
     "memmove per row, fill",
     [](uint8_t* p, uint8_t v) {
       // Top to bottom, so that each row is read before it is overwritten: row 0 takes row 1, then
       // row 1 takes row 2.
       for (int row = 0; row < kRows - 1; ++row)
         std::memmove(Cell(p, 0, row), Cell(p, 0, row + 1), kRowBytes);
       StoreCells(Cell(p, 0, kRows - 1), kCols, CellOf(' ', v));
     }},
    {"ScrollDown 80x25 by 1", [](uint8_t v) { ScrollDown(1, 1, 80, 25, v, 1); },
     "memmove per row, fill",
     [](uint8_t* p, uint8_t v) {
       // Bottom to top for the same reason; starting at row 1 would spread row 0 over the whole
       // page.
       for (int row = kRows - 1; row > 0; --row)
         std::memmove(Cell(p, 0, row), Cell(p, 0, row - 1), kRowBytes);
       StoreCells(Cell(p, 0, 0), kCols, CellOf(' ', v));
     }},
    {"ScrollLeft 80x25 by 1", [](uint8_t v) { ScrollLeft(1, 1, 80, 25, v, 1); },
     "memmove per row, fill",
     [](uint8_t* p, uint8_t v) {
       for (int row = 0; row < kRows; ++row) {
         // Source and target lie two bytes apart and overlap, which memcpy does not allow. Moving
         // 158 bytes, not 160, keeps the next row's first cell out of this one.
         std::memmove(Cell(p, 0, row), Cell(p, 1, row), kRowBytes - 2);
         StoreCells(Cell(p, kCols - 1, row), 1, CellOf(' ', v));
       }
     }},
    {"ScrollRight 80x25 by 1", [](uint8_t v) { ScrollRight(1, 1, 80, 25, v, 1); },
     "memmove per row, fill",
     [](uint8_t* p, uint8_t v) {
       for (int row = 0; row < kRows; ++row) {
         // The move ends at the row's last byte; a full 160 bytes would run into the next row, and
         // past the page on the last one.
         std::memmove(Cell(p, 1, row), Cell(p, 0, row), kRowBytes - 2);
         StoreCells(Cell(p, 0, row), 1, CellOf(' ', v));
       }
     }},
    {"FrameWin 80x25",
     [](uint8_t v) {
       // FrameWin is given no coordinates, so the window is set first, and its cost counts in the
       // figure.
       SetWin(1, 1, 80, 25);
       FrameWin(0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, v);
     },
     "16-bit stores",
     [](uint8_t* p, uint8_t v) {
       StoreCells(Cell(p, 0, 0), 1, CellOf(0xC9, v));
       // The 78 cells between the corners; the sides below likewise leave out the first and last
       // rows.
       StoreCells(Cell(p, 1, 0), kCols - 2, CellOf(0xCD, v));
       StoreCells(Cell(p, kCols - 1, 0), 1, CellOf(0xBB, v));
       for (int row = 1; row < kRows - 1; ++row) {
         StoreCells(Cell(p, 0, row), 1, CellOf(0xBA, v));
         StoreCells(Cell(p, kCols - 1, row), 1, CellOf(0xBA, v));
       }
       StoreCells(Cell(p, 0, kRows - 1), 1, CellOf(0xC8, v));
       StoreCells(Cell(p, 1, kRows - 1), kCols - 2, CellOf(0xCD, v));
       StoreCells(Cell(p, kCols - 1, kRows - 1), 1, CellOf(0xBC, v));
     }},
    {"ColorMsg 77 characters", [](uint8_t v) { ColorMsg(1, 3, v, kText); }, "16-bit store loop",
     [](uint8_t* p, uint8_t v) {
       uint8_t* to = Cell(p, 0, 2);
       for (size_t i = 0; i < std::strlen(kText); ++i) {
         // Each character needs a cell of its own, so the cell is built inside the loop, unlike in
         // the fills.
         const uint16_t cell = CellOf(static_cast<uint8_t>(kText[i]), v);
         std::memcpy(to + 2 * i, &cell, 2);
       }
     }},
};

// What one synchronised call may cost in CPU on the virtual beam.
constexpr double kSynchronisedLimitNs = 1e6;

// Each routine on the direct path beside its peer, `suffix` naming the PC.
void CompareDirect(zentrel::bench::PairedRounds& rounds, const char* suffix) {
  // The PC to be measured must already be installed with UsePcServices; the reset comes before any
  // figure looks up its page.
  ResetVideoState();
  SnowCheck = 0;
  for (const Figure& f : kFigures) {
    // Each side steps its own counter and Compare gives both equally many calls, so both see the
    // same run of values, 1 up to 255 and then 0, whichever goes first in a round.
    uint8_t routine_value = 0, peer_value = 0;
    rounds.Compare(
        std::string(f.name) + suffix, [&] { f.routine(++routine_value); }, f.peer_name,
        [&] {
          uint8_t* page = Page();
          // Hides from the compiler where the pointer came from, so that the peer's stores are
          // really made.
          benchmark::DoNotOptimize(page);
          f.peer(page, ++peer_value);
        },
        2.0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  zentrel::bench::PairedRounds rounds(argc, argv);
  // As a new user meets it: the default PC, colour in mode 3, whose beam counts every access.
  CompareDirect(rounds, " direct");
  // A monochrome PC in mode 7: no beam, so only the work in memory.
  zentrel::vpc::VirtualPc monochrome(zentrel::vpc::AdapterKind::kMonochrome);
  // The monochrome PC is a local of main, so it has to stay alive for as long as it is installed.
  zentrel::UsePcServices(monochrome);
  CompareDirect(rounds, " direct, mode 7");
  // The default PC goes back in before the synchronised part, which reads that PC's beam.
  zentrel::UsePcServices(zentrel::DefaultPcServices());
  ResetVideoState();
  auto& pc = dynamic_cast<zentrel::vpc::VirtualPc&>(zentrel::DefaultPcServices());
  for (const Figure& f : kFigures) {
    const std::string name = std::string(f.name) + " synchronised";
    // CpuPerCall does not look at the filter itself; without this test, figures left out of the
    // table would still be timed.
    if (!rounds.Wanted(name)) continue;
    SnowCheck = 1;
    // Cleared for each figure, so that one routine's snow is not counted against the next.
    pc.beam().ClearCounters();
    uint8_t value = 0;
    // The median of at most five rounds, however many --rounds asks for.
    const double ns = rounds.CpuPerCall([&] { f.routine(++value); });
    rounds.Limit(name, "ns", ns, kSynchronisedLimitNs);
    // Any snow at all puts this row over its limit of 0.
    rounds.Limit(name + ", snow", "", static_cast<double>(pc.beam().snow()), 0);
  }
  SnowCheck = 0;
  return rounds.Print();
}
