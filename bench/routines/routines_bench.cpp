// Every block routine as a new user first runs it (the default headless PC, mode 3, SnowCheck 0:
// the direct path) beside the plainest code that does the same work on the same page (a loop of
// 16-bit stores for a cell fill, a loop of byte stores for a character or attribute fill, memcpy
// per row for a copy, memmove per row and a fill of the vacated cells for a scroll), once with
// its sizes known to the compiler and once with them known only at run time. Then each routine
// on the synchronised path (SnowCheck 1): its CPU time per call and the snow it made.
#include <paired_rounds.h>
#include <zentrel/screenlib/screenlib.h>
#include <zentrel/vpc/virtual_pc.h>

#include <array>
#include <cstring>
#include <string>

#include "plain_loops.h"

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

uint8_t* Cell(uint8_t* page, int col, int row) { return page + (row * kCols + col) * 2; }

namespace plain = zentrel::bench::plain;
const plain::RunTimeLoops& loops = plain::run_time;
using plain::CellOf;

// A routine beside its two peers, the plain loops of plain_loops.h: once with the sizes in view
// of the compiler, once through RunTimeLoops with the same sizes it cannot see. All take a byte
// that changes every call, so no call repeats the stores of the one before. The routines users
// time most have to come within 1.3 times the peer of known size.
struct Figure {
  const char* name;
  void (*routine)(uint8_t);
  const char* peer_name;
  void (*known)(uint8_t*, uint8_t);
  void (*run_time)(uint8_t*, uint8_t);
  double known_goal = 2.0;
};

constexpr double kShippedGoal = 1.3;
constexpr double kRunTimeGoal = 1.5;
constexpr double kOverRunTimeNs = 5.0;

const char kText[] =
    "The quick brown fox jumps over the lazy dog, and the dog lets him: 0123456789";
const uint8_t kDoubleFrame[6] = {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};

const Figure kFigures[] = {
    {"FillRowCell 2000", [](uint8_t v) { FillRowCell(1, 1, 2000, uint16_t(v << 8 | 0x1E)); },
     "16-bit store loop",
     [](uint8_t* p, uint8_t v) { plain::StoreCellRow(p, 2000, CellOf(v, 0x1E)); },
     [](uint8_t* p, uint8_t v) { loops.store_cell_row(p, 2000, CellOf(v, 0x1E)); }, kShippedGoal},
    {"FillRowChar 2000", [](uint8_t v) { FillRowChar(1, 1, 2000, v); }, "byte store loop",
     [](uint8_t* p, uint8_t v) { plain::StoreByteRow(p, 2000, v); },
     [](uint8_t* p, uint8_t v) { loops.store_byte_row(p, 2000, v); }},
    {"FillRowAttr 2000", [](uint8_t v) { FillRowAttr(1, 1, 2000, v); }, "byte store loop",
     [](uint8_t* p, uint8_t v) { plain::StoreByteRow(p + 1, 2000, v); },
     [](uint8_t* p, uint8_t v) { loops.store_byte_row(p + 1, 2000, v); }},
    {"FillColCell 25", [](uint8_t v) { FillColCell(5, 1, 25, uint16_t(v << 8 | 0x1E)); },
     "16-bit store loop",
     [](uint8_t* p, uint8_t v) {
       plain::StoreCellColumn(Cell(p, 4, 0), 25, kRowBytes, CellOf(v, 0x1E));
     },
     [](uint8_t* p, uint8_t v) {
       loops.store_cell_column(Cell(p, 4, 0), 25, kRowBytes, CellOf(v, 0x1E));
     }},
    {"FillColChar 25", [](uint8_t v) { FillColChar(5, 1, 25, v); }, "byte store loop",
     [](uint8_t* p, uint8_t v) { plain::StoreByteColumn(Cell(p, 4, 0), 25, kRowBytes, v); },
     [](uint8_t* p, uint8_t v) { loops.store_byte_column(Cell(p, 4, 0), 25, kRowBytes, v); }},
    {"FillFrameCell 40x12",
     [](uint8_t v) { FillFrameCell(11, 5, 50, 16, uint16_t(v << 8 | 0x1E)); },
     "16-bit store loop per row",
     [](uint8_t* p, uint8_t v) {
       plain::StoreCellRect(Cell(p, 10, 4), 40, 12, kRowBytes, CellOf(v, 0x1E));
     },
     [](uint8_t* p, uint8_t v) {
       loops.store_cell_rect(Cell(p, 10, 4), 40, 12, kRowBytes, CellOf(v, 0x1E));
     },
     kShippedGoal},
    {"FillFrameCell 80x25", [](uint8_t v) { FillFrameCell(1, 1, 80, 25, uint16_t(v << 8 | 0x1E)); },
     "16-bit store loop per row",
     [](uint8_t* p, uint8_t v) {
       plain::StoreCellRect(p, kCols, kRows, kRowBytes, CellOf(v, 0x1E));
     },
     [](uint8_t* p, uint8_t v) {
       loops.store_cell_rect(p, kCols, kRows, kRowBytes, CellOf(v, 0x1E));
     },
     kShippedGoal},
    {"FillFrameChar 40x12", [](uint8_t v) { FillFrameChar(11, 5, 50, 16, v); },
     "byte store loop per row",
     [](uint8_t* p, uint8_t v) { plain::StoreByteRect(Cell(p, 10, 4), 40, 12, kRowBytes, v); },
     [](uint8_t* p, uint8_t v) { loops.store_byte_rect(Cell(p, 10, 4), 40, 12, kRowBytes, v); }},
    {"FillFrameAttr 80x25", [](uint8_t v) { FillFrameAttr(1, 1, 80, 25, v); },
     "byte store loop per row",
     [](uint8_t* p, uint8_t v) { plain::StoreByteRect(p + 1, kCols, kRows, kRowBytes, v); },
     [](uint8_t* p, uint8_t v) { loops.store_byte_rect(p + 1, kCols, kRows, kRowBytes, v); }},
    {"GetFrameCell 40x12", [](uint8_t) { GetFrameCell(11, 5, 50, 16, Image().data()); },
     "memcpy per row",
     [](uint8_t* p, uint8_t) {
       plain::GetCellRect(Image().data(), Cell(p, 10, 4), 40, 12, kRowBytes);
     },
     [](uint8_t* p, uint8_t) {
       loops.get_cell_rect(Image().data(), Cell(p, 10, 4), 40, 12, kRowBytes);
     }},
    {"GetFrameCell 80x25", [](uint8_t) { GetFrameCell(1, 1, 80, 25, Image().data()); },
     "memcpy per row",
     [](uint8_t* p, uint8_t) { plain::GetCellRect(Image().data(), p, kCols, kRows, kRowBytes); },
     [](uint8_t* p, uint8_t) { loops.get_cell_rect(Image().data(), p, kCols, kRows, kRowBytes); }},
    {"GetFrameChar 80x25", [](uint8_t) { GetFrameChar(1, 1, 80, 25, Image().data()); },
     "byte copy loop per row",
     [](uint8_t* p, uint8_t) { plain::GetByteRect(Image().data(), p, kCols, kRows, kRowBytes); },
     [](uint8_t* p, uint8_t) { loops.get_byte_rect(Image().data(), p, kCols, kRows, kRowBytes); }},
    {"PutFrameCell 40x12", [](uint8_t) { PutFrameCell(11, 5, 50, 16, Image().data()); },
     "memcpy per row",
     [](uint8_t* p, uint8_t) {
       plain::PutCellRect(Cell(p, 10, 4), Image().data(), 40, 12, kRowBytes);
     },
     [](uint8_t* p, uint8_t) {
       loops.put_cell_rect(Cell(p, 10, 4), Image().data(), 40, 12, kRowBytes);
     }},
    {"PutFrameCell 80x25", [](uint8_t) { PutFrameCell(1, 1, 80, 25, Image().data()); },
     "memcpy per row",
     [](uint8_t* p, uint8_t) { plain::PutCellRect(p, Image().data(), kCols, kRows, kRowBytes); },
     [](uint8_t* p, uint8_t) { loops.put_cell_rect(p, Image().data(), kCols, kRows, kRowBytes); }},
    {"PutFrameAttr 80x25", [](uint8_t) { PutFrameAttr(1, 1, 80, 25, Image().data()); },
     "byte copy loop per row",
     [](uint8_t* p, uint8_t) {
       plain::PutByteRect(p + 1, Image().data(), kCols, kRows, kRowBytes);
     },
     [](uint8_t* p, uint8_t) {
       loops.put_byte_rect(p + 1, Image().data(), kCols, kRows, kRowBytes);
     }},
    {"GetScrn 2000", [](uint8_t) { GetScrn(1, 1, 2000, Image().data()); }, "memcpy",
     [](uint8_t* p, uint8_t) { plain::Copy(Image().data(), p, kPageBytes); },
     [](uint8_t* p, uint8_t) { loops.copy(Image().data(), p, kPageBytes); }},
    {"PutScrn 2000", [](uint8_t) { PutScrn(1, 1, 2000, Image().data()); }, "memcpy",
     [](uint8_t* p, uint8_t) { plain::Copy(p, Image().data(), kPageBytes); },
     [](uint8_t* p, uint8_t) { loops.copy(p, Image().data(), kPageBytes); }},
    {"ClrWin 80x25", [](uint8_t v) { ClrWin(1, 1, 80, 25, v); }, "16-bit store loop per row",
     [](uint8_t* p, uint8_t v) {
       plain::StoreCellRect(p, kCols, kRows, kRowBytes, CellOf(' ', v));
     },
     [](uint8_t* p, uint8_t v) {
       loops.store_cell_rect(p, kCols, kRows, kRowBytes, CellOf(' ', v));
     },
     kShippedGoal},
    {"ScrollUp 80x25 by 1", [](uint8_t v) { ScrollUp(1, 1, 80, 25, v, 1); },
     "memmove per row, fill",
     [](uint8_t* p, uint8_t v) { plain::ScrollRowsUp(p, kCols, kRows, kRowBytes, CellOf(' ', v)); },
     [](uint8_t* p, uint8_t v) {
       loops.scroll_rows_up(p, kCols, kRows, kRowBytes, CellOf(' ', v));
     }},
    {"ScrollDown 80x25 by 1", [](uint8_t v) { ScrollDown(1, 1, 80, 25, v, 1); },
     "memmove per row, fill",
     [](uint8_t* p, uint8_t v) {
       plain::ScrollRowsDown(p, kCols, kRows, kRowBytes, CellOf(' ', v));
     },
     [](uint8_t* p, uint8_t v) {
       loops.scroll_rows_down(p, kCols, kRows, kRowBytes, CellOf(' ', v));
     }},
    {"ScrollLeft 80x25 by 1", [](uint8_t v) { ScrollLeft(1, 1, 80, 25, v, 1); },
     "memmove per row, fill",
     [](uint8_t* p, uint8_t v) {
       plain::ScrollCellsLeft(p, kCols, kRows, kRowBytes, 1, CellOf(' ', v));
     },
     [](uint8_t* p, uint8_t v) {
       loops.scroll_cells_left(p, kCols, kRows, kRowBytes, 1, CellOf(' ', v));
     }},
    {"ScrollRight 80x25 by 1", [](uint8_t v) { ScrollRight(1, 1, 80, 25, v, 1); },
     "memmove per row, fill",
     [](uint8_t* p, uint8_t v) {
       plain::ScrollCellsRight(p, kCols, kRows, kRowBytes, 1, CellOf(' ', v));
     },
     [](uint8_t* p, uint8_t v) {
       loops.scroll_cells_right(p, kCols, kRows, kRowBytes, 1, CellOf(' ', v));
     }},
    {"FrameWin 80x25",
     [](uint8_t v) {
       SetWin(1, 1, 80, 25);
       FrameWin(0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, v);
     },
     "16-bit stores",
     [](uint8_t* p, uint8_t v) { plain::DrawFrame(p, kCols, kRows, kRowBytes, kDoubleFrame, v); },
     [](uint8_t* p, uint8_t v) { loops.draw_frame(p, kCols, kRows, kRowBytes, kDoubleFrame, v); }},
    {"ColorMsg 77 characters", [](uint8_t v) { ColorMsg(1, 3, v, kText); }, "16-bit store loop",
     [](uint8_t* p, uint8_t v) { plain::StoreText(Cell(p, 0, 2), kText, v); },
     [](uint8_t* p, uint8_t v) { loops.store_text(Cell(p, 0, 2), kText, v); }},
};

// What one synchronised call may cost in CPU on the virtual beam.
constexpr double kSynchronisedLimitNs = 1e6;

// Each routine on the direct path beside its peer, `suffix` naming the PC.
void CompareDirect(zentrel::bench::PairedRounds& rounds, const char* suffix) {
  ResetVideoState();
  SnowCheck = 0;
  for (const Figure& f : kFigures) {
    uint8_t routine_value = 0, known_value = 0, run_time_value = 0;
    // The peers are given the page as a program holds it, a pointer the compiler cannot follow.
    uint8_t* const page = Page();
    const auto peer = [page](auto loop, uint8_t& value) {
      return [loop, page, &value] {
        uint8_t* p = page;
        benchmark::DoNotOptimize(p);
        loop(p, ++value);
      };
    };
    rounds.CompareBoth(std::string(f.name) + suffix, [&] { f.routine(++routine_value); },
                       f.peer_name, peer(f.known, known_value), peer(f.run_time, run_time_value),
                       {f.known_goal, kRunTimeGoal, kOverRunTimeNs});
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
