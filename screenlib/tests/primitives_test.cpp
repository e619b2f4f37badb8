/*
 * Tests the low-level fill, put, get and move primitives, then the screen routines built on them,
 * on a virtual PC that records how video memory is reached. A call goes through a VideoView that
 * is closed before the test inspects the PC, so pointer and interrupt state are seen as a caller
 * would find them. With the snow check on, accesses must fall in retraces with interrupts
 * disabled; with it off, or on a monochrome adapter, no port may be read. The later tests compare
 * whole routines on both paths, end one by an exception, and run them on a PC implemented here.
 */
#include "primitives.h"

#include <gtest/gtest.h>
#include <zentrel/screenlib/screenlib.h>

#include <numeric>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "both_paths.h"
#include "virtual_screen.h"

namespace zentrel::testing {
namespace {

using detail::BytePlace;
using detail::VideoView;

// Runs `work` on a view of its own, closed again before the caller looks at the PC.
template <typename Work>
auto OnView(uint8_t snow_check, uint16_t mode, Work work) {
  // The view lives until the return value has been made, and its end shows the mouse pointer
  // again. Work must therefore return plain values, not references into the view.
  VideoView video({snow_check, mode});
  return work(video);
}

// The access runs of one call, as (count, width, in vertical retrace) with every run checked to
// be made with interrupts disabled and in a retrace, and without snow.
struct AccessRun {
  uint64_t count;
  uint8_t width;
  bool vertical;
  bool operator==(const AccessRun&) const = default;
};

// Folds the beam's log into runs and checks each record on the way. Single-byte accesses outside
// vertical retrace that follow one another add up to one run, so 186 bytes written one per
// horizontal retrace become {186, 1, false}. Vertical bursts are never merged, which keeps their
// sizes visible.
std::vector<AccessRun> SynchronisedRuns(zentrel::vpc::CrtBeam& beam) {
  std::vector<AccessRun> runs;
  for (const zentrel::vpc::AccessRecord& r : beam.log()) {
    EXPECT_TRUE(r.interrupts_disabled);
    EXPECT_TRUE(r.display_inactive);
    EXPECT_EQ(r.snow, 0u);
    if (!runs.empty() && !r.vertical_retrace && !runs.back().vertical && r.width == 1) {
      runs.back().count += r.count;  // single accesses in a row, one per horizontal retrace
    } else {
      runs.push_back({r.count, r.width, r.vertical_retrace});
    }
  }
  return runs;
}

class PrimitivesTest : public ::testing::Test {
 protected:
  // Logging is switched on before the test body, as SynchronisedRuns has only the log to judge by.
  void SetUp() override { screen_.pc().beam().set_logging(true); }
  VirtualScreen screen_;
  zentrel::vpc::VirtualPc& pc() { return screen_.pc(); }
};

TEST_F(PrimitivesTest, MoveCellsSyncBurstsThenSingles) {
  // The bytes count up and wrap after 255, so a byte moved to a wrong place shows unless it is off
  // by a multiple of 256.
  std::vector<uint8_t> source(1000);
  std::iota(source.begin(), source.end(), 0);
  const auto end = OnView(1, 3, [&](VideoView& v) {
    return detail::MoveCellsSync(v, BytePlace::Video(0), BytePlace::Memory(source.data()), 1000);
  });
  // The runs add up to the whole move: 250 words are 500 bytes, then 186 single bytes, then 157
  // words are 314 bytes, 1000 in all. Changing a burst size changes these numbers.
  EXPECT_EQ(SynchronisedRuns(pc().beam()),
            (std::vector<AccessRun>{{250, 2, true}, {186, 1, false}, {157, 2, true}}));
  // Both ends come back advanced past the last byte moved, so a caller can carry on from there.
  EXPECT_EQ(end.destination.offset, 1000);
  EXPECT_EQ(end.source.memory, source.data() + 1000);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(screen_.At(i), static_cast<uint8_t>(i)) << i;
  EXPECT_TRUE(pc().interrupts_enabled());
}

TEST_F(PrimitivesTest, FillBytesBurstFiveCyclesThenFifteen) {
  const uint16_t end =
      OnView(1, 3, [&](VideoView& v) { return detail::FillBytesBurst(v, 0, 2000, 'x', 2); });
  // One full cycle is a burst of 210 bytes in vertical retrace and 187 single ones, 397 together.
  // Five cycles store 1985 of the 2000 bytes, leaving 15 for a sixth burst.
  std::vector<AccessRun> expected;
  for (int i = 0; i < 5; ++i) {
    expected.push_back({210, 1, true});
    expected.push_back({187, 1, false});
  }
  expected.push_back({15, 1, true});
  EXPECT_EQ(SynchronisedRuns(pc().beam()), expected);
  // 2000 stores with step 2 end at offset 4000, one step past the last character of an 80 by 25
  // page.
  EXPECT_EQ(end, 4000);
  EXPECT_EQ(screen_.Text(25), std::string(80, 'x'));
  EXPECT_EQ(pc().beam().snow(), 0u);
  // One disable per burst and per single access, each enabled again.
  EXPECT_EQ(pc().interrupt_disables(), 6u + 5 * 187);
  EXPECT_TRUE(pc().interrupts_enabled());
}

TEST_F(PrimitivesTest, EverySynchronisedPrimitiveMakesNoSnow) {
  uint8_t buffer[400] = {};
  OnView(1, 3, [&](VideoView& v) { return detail::FillBytesSync(v, 0, 300, 'a', 2); });
  OnView(1, 3, [&](VideoView& v) {
    return detail::PutBytesSync(v, 0, BytePlace::Memory(buffer), 300, 1, 1);
  });
  OnView(1, 3, [&](VideoView& v) { return detail::GetBytesSync(v, buffer, 0, 300, 2); });
  OnView(1, 3, [&](VideoView& v) {
    return detail::MoveCellsSync(v, BytePlace::Memory(buffer), BytePlace::Video(0), 400);
  });
  // Called for the checks it makes on each record; the runs themselves are not needed here.
  SynchronisedRuns(pc().beam());
  // Guards against passing on an empty log. The first three calls make 900 accesses, and 400 bytes
  // moved as words add at least 200.
  EXPECT_GT(pc().beam().accesses(), 1000u);
  EXPECT_EQ(pc().beam().snow(), 0u);
}

TEST_F(PrimitivesTest, DirectPathOnColourMakesSnow) {
  // The same fill as in the burst test but with the snow check off: it writes without waiting for
  // a retrace, so the beam sees snow, and no status port is read.
  OnView(0, 3, [&](VideoView& v) { return detail::FillBytesBurst(v, 0, 2000, 'x', 2); });
  EXPECT_GT(pc().beam().snow(), 500u);
  EXPECT_EQ(pc().port_reads(), 0u);
}

// Two separate reasons lead to the direct path: a monochrome adapter, even with the snow check at
// 1, and a colour adapter with it at 0. In either case nothing waits for the beam, so neither
// ports nor the interrupt flag are touched.
TEST(PrimitivesDirect, MonochromeAndSnowCheckOffReadNoPort) {
  for (const auto& [adapter, mode, snow_check] :
       {std::tuple{zentrel::vpc::AdapterKind::kMonochrome, uint8_t{7}, uint8_t{1}},
        std::tuple{zentrel::vpc::AdapterKind::kColour, uint8_t{3}, uint8_t{0}}}) {
    VirtualScreen screen(adapter, mode);
    uint8_t buffer[8] = {};
    OnView(snow_check, mode,
           [&](VideoView& v) { return detail::FillBytesBurst(v, 0, 100, 'x', 2); });
    OnView(snow_check, mode,
           [&](VideoView& v) { return detail::FillBytesSync(v, 0, 100, 'x', 2); });
    OnView(snow_check, mode, [&](VideoView& v) {
      return detail::PutBytesSync(v, 0, BytePlace::Memory(buffer), 8, 2, 1);
    });
    OnView(snow_check, mode,
           [&](VideoView& v) { return detail::GetBytesSync(v, buffer, 0, 8, 2); });
    OnView(snow_check, mode, [&](VideoView& v) {
      return detail::MoveCellsSync(v, BytePlace::Memory(buffer), BytePlace::Video(0), 8);
    });
    EXPECT_EQ(screen.pc().port_reads(), 0u);
    EXPECT_EQ(screen.pc().interrupt_disables(), 0u);
  }
}

TEST_F(PrimitivesTest, MousePointerHiddenOnceAroundEveryCallCountZeroIncluded) {
  uint8_t buffer[4] = {};
  // Hides are counted from here, so any made while the screen was set up do not matter.
  const int hides = pc().mouse().hides;
  const int counter = pc().mouse().counter;
  OnView(1, 3, [&](VideoView& v) { return detail::FillBytesBurst(v, 0, 0, 'x', 2); });
  OnView(1, 3, [&](VideoView& v) { return detail::FillBytesSync(v, 0, 0, 'x', 2); });
  OnView(1, 3, [&](VideoView& v) {
    return detail::PutBytesSync(v, 0, BytePlace::Memory(buffer), 0, 2, 1);
  });
  OnView(1, 3, [&](VideoView& v) { return detail::GetBytesSync(v, buffer, 0, 0, 2); });
  OnView(1, 3, [&](VideoView& v) {
    return detail::MoveCellsSync(v, BytePlace::Memory(buffer), BytePlace::Video(0), 0);
  });
  OnView(1, 3, [&](VideoView& v) { return detail::FillBytesSync(v, 0, 3, 'x', 2); });
  // Five calls with count 0 and one with count 3 make six hides: a count of 0 still opens and
  // closes the pointer guard once.
  EXPECT_EQ(pc().mouse().hides, hides + 6u);
  EXPECT_EQ(pc().mouse().shows, pc().mouse().hides);
  EXPECT_EQ(pc().mouse().counter, counter);
  // Every port read was a read of the beam's status; the primitives use no other port.
  EXPECT_EQ(pc().port_reads(), pc().beam().status_reads());
  EXPECT_EQ(screen_.Text(1).substr(0, 4), "xxx ");  // count 0 stored nothing
}

TEST_F(PrimitivesTest, StepsAndDirections) {
  // Step -2 stores right to left, ending one cell before the start of the run.
  EXPECT_EQ(OnView(1, 3,
                   [&](VideoView& v) {
                     // CellOffset counts columns and rows from 0, while Text and Char count from
                     // 1. Cell 9 is offset 18; the stores go to 18, 16, 14, 12 and 10, and the
                     // returned 8 is cell 4. On the screen these are columns 6 to 10.
                     return detail::FillBytesSync(v, detail::CellOffset(9, 0), 5, 'r', -2);
                   }),
            detail::CellOffset(4, 0));
  EXPECT_EQ(screen_.Text(1).substr(0, 12), "     rrrrr  ");
  // The row length as step fills a column.
  OnView(0, 3, [&](VideoView& v) {
    // 160 bytes are one row of 80 two-byte cells, so each store lands straight below the last, in
    // column 3 as Char counts it.
    return detail::FillBytesSync(v, detail::CellOffset(2, 0), 25, '|', 160);
  });
  for (int row = 1; row <= 25; ++row) ASSERT_EQ(screen_.Char(3, row), '|');
  // Put with step 2 from a string, backward from the end of the string with step -2.
  uint8_t text[] = "abc";
  OnView(1, 3, [&](VideoView& v) {
    return detail::PutBytesSync(v, detail::CellOffset(0, 2), BytePlace::Memory(text), 3, 2, 1);
  });
  OnView(1, 3, [&](VideoView& v) {
    // The two steps are independent: the screen goes back by 2 to skip attributes, the string by
    // 1. 'c' lands in column 7, 'b' in 6 and 'a' in 5.
    return detail::PutBytesSync(v, detail::CellOffset(6, 2), BytePlace::Memory(text + 2), 3, -2,
                                -1);
  });
  EXPECT_EQ(screen_.Text(3).substr(0, 8), "abc abc ");
}

TEST_F(PrimitivesTest, OverlappingBackwardMoveInsideVideoMemory) {
  for (int i = 0; i < 10; ++i) screen_.At(i) = static_cast<uint8_t>('0' + i);
  // Move bytes 0..7 up by two, last byte first: the source is read before it is overwritten.
  for (uint8_t snow_check : {0, 1}) {
    // Laid out afresh for each path, as the move of the pass before has changed these bytes.
    for (int i = 0; i < 10; ++i) screen_.At(100 + i) = static_cast<uint8_t>('0' + i);
    OnView(snow_check, 3, [&](VideoView& v) {
      // The first store copies 107 to 109 and the last 100 to 102. Bytes 100 and 101 keep '0' and
      // '1', which gives "01" followed by "01234567". Going upward, 102 would be overwritten
      // before it was read as the source for 104.
      return detail::PutBytesSync(v, 109, BytePlace::Video(107), 8, -1, -1);
    });
    std::string moved;
    for (int i = 0; i < 10; ++i) moved += static_cast<char>(screen_.At(100 + i));
    EXPECT_EQ(moved, "0101234567") << int{snow_check};
  }
}

TEST(PrimitivesBounds, OffsetsWrapInTheirSegmentAndLeaveNothingOutsideTheBuffer) {
  VirtualScreen screen(zentrel::vpc::AdapterKind::kMonochrome, 7);
  ByteView memory = screen.pc().VideoMemory();
  // At B000h the 64 KiB segment is the whole buffer: a run past FFFFh wraps to offset 0.
  OnView(0, 7, [&](VideoView& v) { return detail::FillBytesBurst(v, 0xFFFE, 4, 'w', 1); });
  EXPECT_EQ(memory[0xFFFF], 'w');
  EXPECT_EQ(memory[0x0001], 'w');
  EXPECT_NE(memory[0x0002], 'w');

  // From page 3 of a colour adapter most of the segment lies past the buffer: stores there are
  // dropped and reads give FFh, on both paths.
  VirtualScreen colour;
  // The view has to be taken again: the old one still refers to the first PC's buffer.
  memory = colour.pc().VideoMemory();
  SetVideoPage(3);
  ASSERT_EQ(VideoSeg, 0xBB00);
  for (uint8_t snow_check : {0, 1}) {
    OnView(snow_check, 3,
           [&](VideoView& v) { return detail::FillBytesBurst(v, 0x4FF0, 0x40, 'v', 1); });
    EXPECT_EQ(memory[0xFFFF], 'v');
    uint8_t buffer[0x20] = {};
    // Starting at 4FF8h, 8 bytes are left in the buffer: buffer[7] is the last real one and
    // buffer[8] the first that reads as FFh.
    OnView(snow_check, 3,
           [&](VideoView& v) { return detail::GetBytesSync(v, buffer, 0x4FF8, 0x20, 1); });
    EXPECT_EQ(buffer[7], 'v');
    EXPECT_EQ(buffer[8], 0xFF);
    OnView(snow_check, 3, [&](VideoView& v) {
      // This run begins outside the buffer and crosses the end of the segment after 16 bytes, so
      // both edges are met in one move.
      return detail::MoveCellsSync(v, BytePlace::Video(0xFFF0), BytePlace::Memory(buffer), 0x20);
    });
  }
}

// Every routine that touches video memory, on the direct path and the synchronised one: the
// same memory, caller's buffer, window and cursor, the same block operations and the same bytes
// touched. On page 0, and on page 3, where the rectangles and runs leave the buffer and go piece
// by piece on the direct path too.
TEST(BothPaths, EveryRoutineLeavesTheSameState) {
  // Static, because the table's calls are plain function pointers, made from lambdas that cannot
  // capture a local buffer.
  static uint8_t buffer[8192];
  const struct {
    const char* name;
    void (*call)();
  } cases[] = {
      {"FillRowCell", [] { FillRowCell(70, 2, 300, 0x4107); }},
      {"FillRowChar", [] { FillRowChar(3, 1, 2100, 'c'); }},
      {"FillRowAttr", [] { FillRowAttr(1, 25, 90, 0x1E); }},
      {"FillRowCell of one block", [] { FillRowCell(5, 3, 16, 0x4207); }},
      {"FillRowCell short of a block", [] { FillRowCell(79, 4, 15, 0x4307); }},
      {"FillRowAttr of one cell", [] { FillRowAttr(80, 6, 1, 0x2F); }},
      {"FillColCell", [] { FillColCell(80, 1, 30, 0x4107); }},
      {"FillColChar", [] { FillColChar(2, 20, 9, 'k'); }},
      {"FillColAttr", [] { FillColAttr(5, 3, 0, 0x70); }},
      {"FillFrameCell", [] { FillFrameCell(50, 20, 11, 5, 0x2A4E); }},
      {"FillFrameChar", [] { FillFrameChar(1, 1, 80, 25, 'f'); }},
      {"FillFrameAttr", [] { FillFrameAttr(79, 24, 81, 30, 0x5A); }},
      {"GetFrameCell", [] { GetFrameCell(3, 4, 42, 15, buffer); }},
      {"GetFrameChar", [] { GetFrameChar(60, 20, 80, 25, buffer); }},
      {"GetFrameAttr", [] { GetFrameAttr(1, 1, 80, 25, buffer); }},
      {"PutFrameCell", [] { PutFrameCell(70, 22, 75, 30, buffer); }},
      {"PutFrameChar", [] { PutFrameChar(2, 2, 30, 3, buffer); }},
      {"PutFrameAttr", [] { PutFrameAttr(40, 12, 1, 1, buffer); }},
      {"GetScrn", [] { GetScrn(1, 1, 2000, buffer); }},
      {"PutScrn", [] { PutScrn(41, 13, 1500, buffer); }},
      {"ScrollLeft", [] { ScrollLeft(2, 3, 70, 20, 0x17, 5); }},
      {"ScrollRight", [] { ScrollRight(60, 22, 80, 28, 0x71, 2); }},
      {"FrameWin",
       [] {
         SetWin(3, 2, 78, 24);
         FrameWin(0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0x1E);
       }},
      {"FrameWin off the page",
       [] {
         // The corners lie beyond column 80 and row 25, so parts of the frame fall outside the
         // visible page, and on both paths they must go to the same places.
         SetWin(70, 20, 85, 32);
         FrameWin('a', 'b', 'c', 'd', '-', '|', 0x07);
       }},
      {"ColorMsg", [] { ColorMsg(60, 25, 0x4F, "The quick brown fox jumps over the lazy dog"); }},
      {"WriteStln", [] { WriteStln("two lines of text"); }},
  };
  for (const auto& c : cases) {
    for (uint8_t page : {0, 3}) {
      // One slot for each path: the body below runs once on each and stores its result at the next
      // index.
      std::string states[2];
      int path = 0;
      OnBothPaths(
          {c.name, 3, page},
          [](VirtualScreen& screen) {
            for (size_t i = 0; i < kVideoMemorySize; ++i) {
              // The i / 256 term makes bytes 256 apart differ, so a copy from an address wrong by
              // 256 is noticed.
              screen.pc().VideoMemory()[i] = static_cast<uint8_t>(i * 7 + i / 256);
            }
            // Filled before each run, since the buffer is shared and a Get of the run before
            // leaves its image there. The Puts also take their source from this pattern.
            for (size_t i = 0; i < sizeof buffer; ++i) buffer[i] = static_cast<uint8_t>(i * 3);
          },
          [&](VirtualScreen& screen) {
            c.call();
            const CursorPlace cursor = screen.pc().cursor(page);
            // Joins the state that lies outside video memory into one string: the caller's buffer,
            // both window corners and the cursor of the page in use.
            states[path++] = std::string(buffer, buffer + sizeof buffer) +
                             std::to_string(WinUpperLeft) + "," + std::to_string(WinLowerRight) +
                             "," + std::to_string(cursor.row) + "," + std::to_string(cursor.column);
          });
      // Compared inside EXPECT_TRUE so that a failure names the case and page instead of printing
      // two strings of more than 8192 bytes.
      EXPECT_TRUE(states[0] == states[1]) << c.name << " on page " << int{page};
    }
  }
}

// A front end may end the program from inside a routine (a signal): the exception leaves the
// interrupts on and every mouse pointer hide shown again, on either path.
TEST(Guards, BalanceInterruptsAndPointerWhenTheFrontEndEndsTheProgram) {
  // Throws whenever the PC reports activity, so the fill is cut short from within.
  struct Ending : zentrel::vpc::FrontEnd {
    void Activity() override { throw zentrel::vpc::EndOfInput(); }
  };
  for (uint8_t snow_check : {0, 1}) {
    VirtualScreen screen;
    Ending front_end;
    screen.pc().set_front_end(&front_end);
    SnowCheck = snow_check;
    EXPECT_THROW(FillFrameChar(1, 1, 80, 3, 'x'), zentrel::vpc::EndOfInput);
    // Taken off before the checks, and before front_end goes out of scope ahead of the screen that
    // points to it.
    screen.pc().set_front_end(nullptr);
    EXPECT_TRUE(screen.pc().interrupts_enabled()) << int{snow_check};
    // Shows that the routine had already hidden the pointer when it was cut short; without this,
    // equal counts of 0 would pass too.
    EXPECT_GT(screen.pc().mouse().hides, 0u) << int{snow_check};
    EXPECT_EQ(screen.pc().mouse().shows, screen.pc().mouse().hides) << int{snow_check};
    EXPECT_EQ(screen.pc().mouse().counter, -1) << int{snow_check};
  }
}

// A PC of a program's own writes the services and nothing else, and hears of each routine's
// direct work once, when the routine ends: its accesses and its block operations.
TEST(OutsidePc, WritesOnlyServicesAndHearsEachRoutineOnce) {
  // The smallest PC that the routines can run on: most services do nothing, the ones that read
  // keys report the end of input, and memory is an ordinary vector. It keeps each note in the
  // order it arrives.
  struct OwnPc : zentrel::PcServices {
    void SetVideoMode(uint8_t) override {}
    void SetCursorShape(uint8_t, uint8_t) override {}
    void SetCursorPlace(uint8_t, CursorPlace) override {}
    CursorPlace ReadCursorPlace(uint8_t) override { return {}; }
    void ShowPage(uint8_t) override {}
    void ScrollUp(uint8_t, uint8_t, ScreenRect) override {}
    void ScrollDown(uint8_t, uint8_t, ScreenRect) override {}
    void SetBorderColor(uint8_t) override {}
    BiosVideoState ReadVideoState() override { return {3, 80, 0}; }
    void Teletype(uint8_t) override {}
    KeyPair WaitForKey() override { throw EndOfInput(); }
    bool KeyWaiting() override { throw EndOfInput(); }
    bool WaitForKeyWithin(uint16_t, KeyPair&) override { throw EndOfInput(); }
    bool StoreKey(KeyPair) override { return false; }
    TimeOfDay ReadTimeOfDay() override { return {}; }
    uint8_t ReadPort(uint16_t) override { return 0xFF; }
    void WritePort(uint16_t, uint8_t) override {}
    void DisableInterrupts() override {}
    void EnableInterrupts() override {}
    ByteView VideoMemory() override { return {memory.data(), memory.size()}; }
    void NoteVideoWork(const VideoWork& work) override { notes.push_back(work); }
    void DelayLoop(uint32_t) override {}
    uint16_t ResetMouse() override { return 0; }
    void ShowMousePointer() override {}
    void HideMousePointer() override {}
    MouseStatus ReadMouse() override { return {}; }
    void MoveMouse(MousePosition) override {}
    MouseClicks TakeMousePresses(uint16_t) override { return {}; }
    MouseClicks TakeMouseReleases(uint16_t) override { return {}; }
    void LimitMouseX(uint16_t, uint16_t) override {}
    void LimitMouseY(uint16_t, uint16_t) override {}
    void SetTextPointer(uint16_t, uint16_t) override {}
    bool StoreMouseChange(MouseChange) override { return false; }
    std::vector<uint8_t> memory = std::vector<uint8_t>(kVideoMemorySize);
    std::vector<VideoWork> notes;
  } own_pc;
  PcServices& previous = CurrentPcServices();
  UsePcServices(own_pc);
  // Must follow UsePcServices, so that the state is taken from this PC, which reports mode 3 with
  // 80 columns on page 0.
  ResetVideoState();
  SnowCheck = 0;
  FillColCell(1, 1, 3, 0x4107);
  // The destination lies in this PC's own memory, yet the copy is noted as five word accesses and
  // one block operation, counted once for each cell.
  GetScrn(1, 1, 5, own_pc.memory.data() + 0x9000);
  FillFrameChar(1, 1, 4, 2, 'x');
  SetWin(1, 1, 3, 3);
  FrameWin('a', 'b', 'c', 'd', '-', '|', 0x07);
  // WaitForKey throws EndOfInput, and GetKey must turn that into a key code rather than let it
  // out.
  const uint16_t key = GetKey();
  // Put back before the expectations, as own_pc ends with this test and must not stay the current
  // PC.
  UsePcServices(previous);
  const auto as_tuple = [](const VideoWork& w) {
    return std::tuple{w.byte_accesses, w.word_accesses, w.block_operations};
  };
  std::vector<std::tuple<uint64_t, uint64_t, uint64_t>> notes;
  for (const VideoWork& work : own_pc.notes) notes.push_back(as_tuple(work));
  // FrameWin: corners 4, attributes 3 + 3 and sides 1 + 1 + 1 + 1, edges 1 + 1.
  EXPECT_EQ(notes, (std::vector<std::tuple<uint64_t, uint64_t, uint64_t>>{
                       {6, 0, 2}, {0, 5, 1}, {8, 0, 2}, {16, 0, 12}}));
  // The top left cell holds the frame's corner, drawn over the 'x' of the earlier fill.
  EXPECT_EQ(own_pc.memory[0xB800 * 16 - kVideoMemoryBase], 'a');
  EXPECT_EQ(key, ZENTREL_KEY_END_OF_INPUT);
}

TEST(CellOffset, LastCellOfThePage) {
  VirtualScreen screen;
  // (24 * 80 + 79) * 2 = 3998. After InitVideo(1) a row has 40 cells, and the last one is at (24 *
  // 40 + 39) * 2 = 1998, so the row length must follow the mode.
  EXPECT_EQ(detail::CellOffset(79, 24), 80 * 25 * 2 - 2);
  InitVideo(1);
  EXPECT_EQ(detail::CellOffset(39, 24), 40 * 25 * 2 - 2);
}

}  // namespace
}  // namespace zentrel::testing
