#include "primitives.h"

#include <gtest/gtest.h>
#include <zentrel/screenlib/screenlib.h>

#include <numeric>
#include <utility>
#include <vector>

#include "virtual_screen.h"

namespace zentrel::testing {
namespace {

using detail::BytePlace;
using detail::VideoView;

// Runs `work` on a view of its own, closed again before the caller looks at the PC.
template <typename Work>
auto OnView(uint8_t snow_check, uint16_t mode, Work work) {
  VideoView video({snow_check, mode});
  return work(video);
}

// The access runs of one call, as (count, width, in vertical retrace) with every run checked to
// be made with interrupts disabled and in a retrace, and without snow.
struct AccessRun {
  uint32_t count;
  uint8_t width;
  bool vertical;
  bool operator==(const AccessRun&) const = default;
};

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
  void SetUp() override { screen_.pc().beam().set_logging(true); }
  VirtualScreen screen_;
  zentrel::vpc::VirtualPc& pc() { return screen_.pc(); }
};

TEST_F(PrimitivesTest, MoveCellsSyncBurstsThenSingles) {
  std::vector<uint8_t> source(1000);
  std::iota(source.begin(), source.end(), 0);
  const auto end = OnView(1, 3, [&](VideoView& v) {
    return detail::MoveCellsSync(v, BytePlace::Video(0), BytePlace::Memory(source.data()), 1000);
  });
  EXPECT_EQ(SynchronisedRuns(pc().beam()),
            (std::vector<AccessRun>{{250, 2, true}, {186, 1, false}, {157, 2, true}}));
  EXPECT_EQ(end.destination.offset, 1000);
  EXPECT_EQ(end.source.memory, source.data() + 1000);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(screen_.At(i), static_cast<uint8_t>(i)) << i;
  EXPECT_TRUE(pc().interrupts_enabled());
}

TEST_F(PrimitivesTest, FillBytesBurstFiveCyclesThenFifteen) {
  const uint16_t end =
      OnView(1, 3, [&](VideoView& v) { return detail::FillBytesBurst(v, 0, 2000, 'x', 2); });
  std::vector<AccessRun> expected;
  for (int i = 0; i < 5; ++i) {
    expected.push_back({210, 1, true});
    expected.push_back({187, 1, false});
  }
  expected.push_back({15, 1, true});
  EXPECT_EQ(SynchronisedRuns(pc().beam()), expected);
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
  SynchronisedRuns(pc().beam());
  EXPECT_GT(pc().beam().accesses(), 1000u);
  EXPECT_EQ(pc().beam().snow(), 0u);
}

TEST_F(PrimitivesTest, DirectPathOnColourMakesSnow) {
  OnView(0, 3, [&](VideoView& v) { return detail::FillBytesBurst(v, 0, 2000, 'x', 2); });
  EXPECT_GT(pc().beam().snow(), 500u);
  EXPECT_EQ(pc().port_reads(), 0u);
}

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
  EXPECT_EQ(pc().mouse().hides, hides + 6u);
  EXPECT_EQ(pc().mouse().shows, pc().mouse().hides);
  EXPECT_EQ(pc().mouse().counter, counter);
  EXPECT_EQ(pc().port_reads(), pc().beam().status_reads());
  EXPECT_EQ(screen_.Text(1).substr(0, 4), "xxx ");  // count 0 stored nothing
}

TEST_F(PrimitivesTest, StepsAndDirections) {
  // Step -2 stores right to left, ending one cell before the start of the run.
  EXPECT_EQ(OnView(1, 3,
                   [&](VideoView& v) {
                     return detail::FillBytesSync(v, detail::CellOffset(9, 0), 5, 'r', -2);
                   }),
            detail::CellOffset(4, 0));
  EXPECT_EQ(screen_.Text(1).substr(0, 12), "     rrrrr  ");
  // The row length as step fills a column.
  OnView(0, 3, [&](VideoView& v) {
    return detail::FillBytesSync(v, detail::CellOffset(2, 0), 25, '|', 160);
  });
  for (int row = 1; row <= 25; ++row) ASSERT_EQ(screen_.Char(3, row), '|');
  // Put with step 2 from a string, backward from the end of the string with step -2.
  uint8_t text[] = "abc";
  OnView(1, 3, [&](VideoView& v) {
    return detail::PutBytesSync(v, detail::CellOffset(0, 2), BytePlace::Memory(text), 3, 2, 1);
  });
  OnView(1, 3, [&](VideoView& v) {
    return detail::PutBytesSync(v, detail::CellOffset(6, 2), BytePlace::Memory(text + 2), 3, -2,
                                -1);
  });
  EXPECT_EQ(screen_.Text(3).substr(0, 8), "abc abc ");
}

TEST_F(PrimitivesTest, OverlappingBackwardMoveInsideVideoMemory) {
  for (int i = 0; i < 10; ++i) screen_.At(i) = static_cast<uint8_t>('0' + i);
  // Move bytes 0..7 up by two, last byte first: the source is read before it is overwritten.
  for (uint8_t snow_check : {0, 1}) {
    for (int i = 0; i < 10; ++i) screen_.At(100 + i) = static_cast<uint8_t>('0' + i);
    OnView(snow_check, 3, [&](VideoView& v) {
      return detail::PutBytesSync(v, 109, BytePlace::Video(107), 8, -1, -1);
    });
    std::string moved;
    for (int i = 0; i < 10; ++i) moved += static_cast<char>(screen_.At(100 + i));
    EXPECT_EQ(moved, "0101234567") << int{snow_check};
  }
}

TEST(PrimitivesBounds, OffsetsWrapInTheirSegmentAndLeaveNothingOutsideTheBuffer) {
  VirtualScreen screen(zentrel::vpc::AdapterKind::kMonochrome, 7);
  std::span<uint8_t> memory = screen.pc().VideoMemory();
  // At B000h the 64 KiB segment is the whole buffer: a run past FFFFh wraps to offset 0.
  OnView(0, 7, [&](VideoView& v) { return detail::FillBytesBurst(v, 0xFFFE, 4, 'w', 1); });
  EXPECT_EQ(memory[0xFFFF], 'w');
  EXPECT_EQ(memory[0x0001], 'w');
  EXPECT_NE(memory[0x0002], 'w');

  // From page 3 of a colour adapter most of the segment lies past the buffer: stores there are
  // dropped and reads give FFh, on both paths.
  VirtualScreen colour;
  memory = colour.pc().VideoMemory();
  SetVideoPage(3);
  ASSERT_EQ(VideoSeg, 0xBB00);
  for (uint8_t snow_check : {0, 1}) {
    OnView(snow_check, 3,
           [&](VideoView& v) { return detail::FillBytesBurst(v, 0x4FF0, 0x40, 'v', 1); });
    EXPECT_EQ(memory[0xFFFF], 'v');
    uint8_t buffer[0x20] = {};
    OnView(snow_check, 3,
           [&](VideoView& v) { return detail::GetBytesSync(v, buffer, 0x4FF8, 0x20, 1); });
    EXPECT_EQ(buffer[7], 'v');
    EXPECT_EQ(buffer[8], 0xFF);
    OnView(snow_check, 3, [&](VideoView& v) {
      return detail::MoveCellsSync(v, BytePlace::Video(0xFFF0), BytePlace::Memory(buffer), 0x20);
    });
  }
}

// The direct path works in bulk but notes its accesses run by run as the byte loops made them,
// and the mouse pointer pairs of its block operations: the beam, which rounds each run's snow
// up, ends as it would.
TEST(DirectPath, NotesEveryRunAsTheByteLoopsMadeIt) {
  using Runs = std::vector<std::pair<uint32_t, uint8_t>>;
  static uint8_t buffer[64];
  const struct {
    const char* name;
    void (*call)();
    Runs runs;
    uint32_t pointer_pairs;
  } cases[] = {
      {"FillRowCell", [] { FillRowCell(1, 1, 5, 0x4107); }, {{5, 1}, {5, 1}}, 2},
      {"FillColCell", [] { FillColCell(1, 1, 3, 0x4107); }, {{3, 1}, {3, 1}}, 2},
      {"FillFrameCell",
       [] { FillFrameCell(1, 1, 3, 2, 0x4107); },
       {{3, 1}, {3, 1}, {3, 1}, {3, 1}},
       4},
      {"FillFrameAttr", [] { FillFrameAttr(1, 1, 3, 2, 0x41); }, {{3, 1}, {3, 1}}, 2},
      {"GetFrameCell", [] { GetFrameCell(1, 1, 3, 2, buffer); }, {{6, 1}, {6, 1}}, 2},
      {"PutFrameChar", [] { PutFrameChar(1, 1, 3, 2, buffer); }, {{3, 1}, {3, 1}}, 2},
      {"GetScrn", [] { GetScrn(1, 1, 5, buffer); }, {{5, 2}}, 1},
      {"ScrollLeft",
       [] { ScrollLeft(1, 1, 3, 2, 0x07, 1); },
       {{4, 1}, {1, 1}, {1, 1}, {4, 1}, {1, 1}, {1, 1}},
       6},
      {"ScrollRight",
       [] { ScrollRight(1, 1, 3, 2, 0x07, 2); },
       {{2, 1}, {2, 1}, {2, 1}, {2, 1}, {2, 1}, {2, 1}},
       6},
      {"ColorMsg", [] { ColorMsg(1, 1, 0x70, "abc"); }, {{3, 1}, {3, 1}}, 2},
      // No edge between the corners: its runs of no accesses leave nothing in the log.
      {"FrameWin narrow",
       [] {
         SetWin(1, 1, 2, 3);
         FrameWin('a', 'b', 'c', 'd', '-', '|', 0x07);
       },
       {{1, 1}, {2, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {2, 1}, {1, 1}},
       12},
  };
  for (const auto& c : cases) {
    VirtualScreen screen;
    SnowCheck = 0;
    zentrel::vpc::CrtBeam& beam = screen.pc().beam();
    beam.set_logging(true);
    beam.set_clock(12345);  // in the visible area, so the runs make snow
    zentrel::vpc::CrtBeam replay;
    replay.set_clock(beam.clock());
    const uint32_t hides = screen.pc().mouse().hides;
    c.call();
    Runs logged;
    for (const zentrel::vpc::AccessRecord& r : beam.log()) logged.emplace_back(r.count, r.width);
    EXPECT_EQ(logged, c.runs) << c.name;
    for (const auto& [count, width] : c.runs) replay.Access(count, width, false);
    EXPECT_EQ(beam.snow(), replay.snow()) << c.name;
    EXPECT_GT(beam.snow(), 0u) << c.name;
    EXPECT_EQ(beam.clock(), replay.clock()) << c.name;
    EXPECT_EQ(screen.pc().mouse().hides - hides, c.pointer_pairs) << c.name;
    EXPECT_EQ(screen.pc().mouse().shows, screen.pc().mouse().hides) << c.name;
  }
}

// A front end may end the program from inside a routine (a signal): the exception leaves the
// interrupts on and every mouse pointer hide shown again, on either path. The direct path's
// work reaches the PC, and so the front end, within a backlog's worth of routines.
TEST(Guards, BalanceInterruptsAndPointerWhenTheFrontEndEndsTheProgram) {
  struct Ending : zentrel::vpc::FrontEnd {
    void Activity() override { throw zentrel::vpc::EndOfInput(); }
  };
  const auto fill_until_noted = [] {
    for (uint32_t i = 0; i < VideoBacklog::kMaxRoutines; ++i) FillFrameChar(1, 1, 80, 3, 'x');
  };
  for (uint8_t snow_check : {0, 1}) {
    VirtualScreen screen;
    Ending front_end;
    screen.pc().set_front_end(&front_end);
    SnowCheck = snow_check;
    EXPECT_THROW(fill_until_noted(), zentrel::vpc::EndOfInput);
    screen.pc().set_front_end(nullptr);
    EXPECT_TRUE(screen.pc().interrupts_enabled()) << int{snow_check};
    EXPECT_GT(screen.pc().mouse().hides, 0u) << int{snow_check};
    EXPECT_EQ(screen.pc().mouse().shows, screen.pc().mouse().hides) << int{snow_check};
    EXPECT_EQ(screen.pc().mouse().counter, -1) << int{snow_check};
  }
}

// The bulk copies against the byte loops they stand for, on runs that end where the memory
// ends, so that a read past the run shows (the sanitizers see it).
TEST(BulkCopies, MatchTheByteLoops) {
  for (size_t count : {1, 15, 16, 17, 31, 32, 33, 80, 255, 256, 257, 300}) {
    std::vector<uint8_t> run(2 * count - 1);
    std::iota(run.begin(), run.end(), uint8_t{1});
    std::vector<uint8_t> gathered(count), expected(count);
    detail::GatherEveryOther(gathered.data(), run.data(), count);
    for (size_t i = 0; i < count; ++i) expected[i] = run[2 * i];
    EXPECT_EQ(gathered, expected) << count;

    std::vector<uint8_t> copied(count);
    const std::vector<uint8_t> source(run.begin(), run.begin() + count);
    detail::WithRowCopy(count, [&](auto copy) { copy(copied.data(), source.data()); });
    EXPECT_EQ(copied, source) << count;
  }
}

// Calls that leave their work in the backlog: the beam, the mouse and the cycles read between
// any two calls, through every reader, count each run as if it had been noted on its own.
TEST(Backlog, EveryReaderSeesTheWorkUpToNow) {
  VirtualScreen screen;
  SnowCheck = 0;
  zentrel::vpc::VirtualPc& pc = screen.pc();
  const zentrel::vpc::VirtualPc& seen = pc;
  zentrel::vpc::CrtBeam& beam = pc.beam();  // held across the calls
  beam.set_clock(12345);
  zentrel::vpc::CrtBeam replay;
  replay.set_clock(beam.clock());
  const uint64_t cycles = seen.cycles();
  const uint32_t hides = seen.mouse().hides;
  for (uint32_t call = 1; call <= 3 * VideoBacklog::kMaxRoutines; ++call) {
    FillColCell(1, 1, 3, 0x4107);
    replay.Access(3, 1, false);
    replay.Access(3, 1, false);
    if (call % 7 == 0) {
      SetWin(1, 1, 80, 25);
      FrameWin(0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0x1E);
      for (uint32_t count : {1, 80, 78, 1, 23, 23, 23, 23, 1, 80, 78, 1}) {
        replay.Access(count, 1, false);
      }
    }
    if (call % 5 != 0) continue;
    EXPECT_EQ(beam.snow(), replay.snow()) << call;
    EXPECT_EQ(beam.clock(), replay.clock()) << call;
    const uint64_t pointer_cycles =
        uint64_t{2} * (seen.mouse().hides - hides) * zentrel::vpc::ServiceCosts::kBiosCallCycles;
    EXPECT_EQ(seen.cycles() - cycles, replay.clock() - 12345 + pointer_cycles) << call;
    EXPECT_EQ(seen.mouse().shows, seen.mouse().hides) << call;
  }
}

// The status port, read without the backlog being taken first, answers from where the beam is
// after the work before it.
TEST(Backlog, TheStatusPortSeesTheWorkBeforeIt) {
  VirtualScreen screen;
  SnowCheck = 0;
  screen.pc().beam().set_clock(12345);  // visible; 100 byte accesses later, a horizontal retrace
  zentrel::vpc::CrtBeam replay;
  replay.set_clock(12345);
  FillRowChar(1, 1, 100, 'x');
  replay.Access(100, 1, false);
  const uint8_t status = replay.ReadStatus();
  EXPECT_EQ(status, kStatusDisplayInactive);
  EXPECT_EQ(screen.pc().ReadPort(kCrtStatusPort), status);
}

// A copy of a PC is a machine of its own: it starts from all the work done before, waiting
// work included, and what is done on it afterwards is counted there alone.
TEST(Backlog, ACopyOfThePcCountsTheWorkBeforeItAndItsOwn) {
  VirtualScreen screen;
  SnowCheck = 0;
  zentrel::vpc::VirtualPc& pc = screen.pc();
  pc.beam().set_clock(12345);
  FillRowChar(1, 1, 100, 'x');  // waits in the backlog
  zentrel::vpc::VirtualPc copy = pc;
  EXPECT_EQ(copy.cycles(), pc.cycles());
  EXPECT_EQ(copy.beam().clock(), pc.beam().clock());
  EXPECT_GT(copy.beam().snow(), 0u);
  EXPECT_EQ(copy.beam().snow(), pc.beam().snow());
  EXPECT_EQ(copy.mouse().hides, pc.mouse().hides);

  const uint64_t before = pc.beam().clock();
  UsePcServices(copy);
  FillRowChar(1, 1, 100, 'y');
  UsePcServices(pc);
  EXPECT_EQ(pc.beam().clock(), before);
  EXPECT_EQ(copy.beam().clock(), before + 100 * zentrel::vpc::BeamTimings::kByteAccessCycles);
}

// A PC that does not allow a backlog hears of each routine's work when the routine ends.
TEST(Backlog, APcWithoutOneHearsOfEachRoutine) {
  struct Notes : zentrel::PcServices {
    void SetVideoMode(uint8_t) override {}
    void SetCursorShape(uint8_t, uint8_t) override {}
    void SetCursorPlace(uint8_t, CursorPlace) override {}
    CursorPlace ReadCursorPlace(uint8_t) override { return {}; }
    void ShowPage(uint8_t) override {}
    void ScrollUp(uint8_t, uint8_t, ScreenRect) override {}
    void ScrollDown(uint8_t, uint8_t, ScreenRect) override {}
    void SetBorderColor(uint8_t) override {}
    BiosVideoState ReadVideoState() override { return {3, 80, 0}; }
    KeyPair WaitForKey() override { return {}; }
    TimeOfDay ReadTimeOfDay() override { return {}; }
    void HideMousePointer() override {}
    void ShowMousePointer() override {}
    uint8_t ReadPort(uint16_t) override { return 0xFF; }
    void WritePort(uint16_t, uint8_t) override {}
    void DisableInterrupts() override {}
    void EnableInterrupts() override {}
    ByteView VideoMemory() override { return {memory.data(), memory.size()}; }
    void NoteVideoWork(const VideoWork& work) override {
      notes.push_back(WeighVideoAccesses(work.runs, work.run_count, [](uint8_t) { return 1; }));
      pairs += work.pointer_pairs;
    }
    std::vector<uint8_t> memory = std::vector<uint8_t>(kVideoMemorySize);
    std::vector<uint64_t> notes;
    uint32_t pairs = 0;
  } notes_pc;
  PcServices& previous = CurrentPcServices();
  UsePcServices(notes_pc);
  ResetVideoState();
  SnowCheck = 0;
  FillColCell(1, 1, 3, 0x4107);
  FillColCell(1, 1, 3, 0x4107);
  FillRowChar(1, 1, 5, 'x');
  UsePcServices(previous);
  EXPECT_EQ(notes_pc.notes, (std::vector<uint64_t>{6, 6, 5}));
  EXPECT_EQ(notes_pc.pairs, 5u);
}

TEST(CellOffset, LastCellOfThePage) {
  VirtualScreen screen;
  EXPECT_EQ(detail::CellOffset(79, 24), 80 * 25 * 2 - 2);
  InitVideo(1);
  EXPECT_EQ(detail::CellOffset(39, 24), 40 * 25 * 2 - 2);
}

}  // namespace
}  // namespace zentrel::testing
