#include <gtest/gtest.h>
#include <zentrel/vpc/virtual_pc.h>

#include <string>
#include <vector>

namespace zentrel::vpc {
namespace {

using T = BeamTimings;

TEST(CrtBeam, StatusFollowsTheBeam) {
  CrtBeam beam;
  struct Case {
    uint64_t line, cycle;
    uint8_t status;
  };
  for (const Case& c : std::vector<Case>{{0, 0, 0},
                                         {0, T::kVisibleCyclesPerLine, 1},
                                         {199, 10, 0},
                                         {200, 0, 1},
                                         {224, 0, 9},
                                         {239, 300, 9},
                                         {240, 0, 1}}) {
    beam.set_clock(c.line * T::kCyclesPerLine + c.cycle);
    EXPECT_EQ(beam.ReadStatus(), c.status) << c.line << ":" << c.cycle;
  }
}

TEST(CrtBeam, SnowCountsAccessesInTheVisibleArea) {
  CrtBeam beam;
  beam.set_clock(T::kVerticalRetraceFirstLine * T::kCyclesPerLine);
  beam.Access(250, 2, true);  // a word burst fits the vertical blank
  EXPECT_EQ(beam.snow(), 0u);
  beam.set_clock(T::kVisibleCyclesPerLine);  // start of a horizontal retrace
  beam.Access(1, 1, true);
  EXPECT_EQ(beam.snow(), 0u);
  beam.set_clock(0);  // the visible area
  beam.Access(10, 1, false);
  EXPECT_EQ(beam.snow(), 10u);
  beam.set_clock(T::kVisibleCyclesPerLine - 1);  // one cycle of a single access is visible
  beam.Access(1, 1, false);
  EXPECT_EQ(beam.snow(), 11u);
}

TEST(CrtBeam, MonochromeHasNoStatusPort) {
  VirtualPc pc(AdapterKind::kMonochrome);
  EXPECT_EQ(pc.ReadPort(0x3DA), 0xFF);
  pc.NoteVideoAccesses(100, 1);
  EXPECT_EQ(pc.beam().snow(), 0u);
}

TEST(Keyboard, FifoFirstThenSourceThenEnd) {
  VirtualPc pc;
  ScriptedKeys keys({{0x1E, 'a'}});
  pc.keyboard().set_source(&keys);
  pc.keyboard().Push({0x01, 0x1B});
  EXPECT_EQ(pc.WaitForKey().character, 0x1B);
  EXPECT_EQ(pc.WaitForKey().character, 'a');
  EXPECT_THROW(pc.WaitForKey(), EndOfInput);
}

TEST(Keyboard, FrontEndDrawsBeforeEveryBlockingWait) {
  struct Counting : FrontEnd {
    int waits = 0;
    void BeforeKeyWait() override { ++waits; }
  } front_end;
  VirtualPc pc;
  ScriptedKeys keys({{0x1E, 'a'}});
  pc.keyboard().set_source(&keys);
  pc.set_front_end(&front_end);
  pc.keyboard().Push({0x30, 'b'});
  pc.WaitForKey();  // served from the FIFO: nothing to wait for
  pc.WaitForKey();
  EXPECT_EQ(front_end.waits, 1);
}

TEST(Clock, SettableForTests) {
  VirtualPc pc;
  pc.set_time_source([] { return TimeOfDay{13, 5, 9, 47}; });
  const TimeOfDay t = pc.ReadTimeOfDay();
  EXPECT_EQ(t.hours, 13);
  EXPECT_EQ(t.hundredths, 47);
}

TEST(Speaker, OneStartAndOneStopPerTone) {
  using Event = std::pair<bool, uint16_t>;
  std::vector<Event> events;
  struct Listening : FrontEnd {
    std::vector<Event>* events;
    void Tone(bool on, uint16_t divisor) override { events->push_back({on, divisor}); }
  } front_end;
  front_end.events = &events;
  VirtualPc pc;
  pc.set_front_end(&front_end);
  auto set_divisor = [&](uint16_t divisor) {
    pc.WritePort(0x43, 0xB6);
    pc.WritePort(0x42, divisor & 0xFF);
    pc.WritePort(0x42, divisor >> 8);
  };
  set_divisor(7000);
  pc.WritePort(0x61, pc.ReadPort(0x61) | 3);
  set_divisor(3000);  // a new pitch, not a new tone
  pc.WritePort(0x61, pc.ReadPort(0x61) & ~3);
  EXPECT_EQ(events, (std::vector<Event>{{true, 7000}, {false, 3000}}));
  EXPECT_EQ(pc.speaker().tones_started(), 1u);
}

TEST(Mouse, CounterOfARealDriver) {
  VirtualPc pc;
  EXPECT_EQ(pc.mouse().counter, -1);
  pc.ShowMousePointer();
  pc.ShowMousePointer();  // never above 0
  EXPECT_EQ(pc.mouse().counter, 0);
  pc.HideMousePointer();
  pc.HideMousePointer();
  EXPECT_EQ(pc.mouse().counter, -2);
}

// The library settles a routine's hide/show pairs in one step: the same as making them one by
// one, from any counter a program may have left (only a counter above 0 changes).
TEST(Mouse, PairsInOneStepAsOneByOne) {
  for (int counter : {-3, -1, 0, 1, 2, 5}) {
    for (uint32_t pairs : {0u, 1u, 3u}) {
      MouseDriver at_once, one_by_one;
      at_once.counter = one_by_one.counter = counter;
      at_once.HideAndShow(pairs);
      for (uint32_t i = 0; i < pairs; ++i) {
        one_by_one.Hide();
        one_by_one.Show();
      }
      EXPECT_EQ(at_once.counter, one_by_one.counter) << counter << ", " << pairs;
      EXPECT_EQ(at_once.hides, one_by_one.hides);
      EXPECT_EQ(at_once.shows, one_by_one.shows);
    }
  }
}

// Runs handed over together, repeated ones as one record, leave the beam as runs noted one at a
// time: each counts its own snow, rounded up.
TEST(CrtBeam, RunsTogetherAsOneByOne) {
  const zentrel::VideoAccessRun runs[] = {{40, 1, 3}, {0, 1, 1}, {250, 2, 1}, {5000, 1, 1}};
  for (uint64_t start : {uint64_t{0}, uint64_t{211}, T::kCyclesPerFrame - 5}) {
    CrtBeam together, one_by_one;
    together.set_clock(start);
    one_by_one.set_clock(start);
    together.set_logging(true);
    one_by_one.set_logging(true);
    together.Access(runs, 4, false);
    for (const zentrel::VideoAccessRun& run : runs) {
      for (uint32_t i = 0; i < run.times; ++i) one_by_one.Access(run.count, run.width, false);
    }
    EXPECT_EQ(together.clock(), one_by_one.clock()) << start;
    EXPECT_EQ(together.snow(), one_by_one.snow()) << start;
    EXPECT_EQ(together.accesses(), one_by_one.accesses()) << start;
    ASSERT_EQ(together.log().size(), one_by_one.log().size()) << start;
    for (size_t i = 0; i < together.log().size(); ++i) {
      EXPECT_EQ(together.log()[i].snow, one_by_one.log()[i].snow) << start << ", run " << i;
    }
  }
}

// Long records, counted by stretches of the frame when no log is kept, give the snow and clock
// of the same runs counted one by one: periods of 1 to 16 runs a line, runs across the blank.
TEST(CrtBeam, StretchesAsOneByOne) {
  const zentrel::VideoAccessRun records[] = {{80, 1, 50},  {40, 1, 24}, {80, 2, 25},  {25, 1, 40},
                                             {79, 2, 30},  {7, 1, 100}, {3, 1, 300},  {13, 2, 20},
                                             {1, 1, 5000}, {16, 1, 9},  {4192, 1, 3}, {2000, 2, 2}};
  for (const zentrel::VideoAccessRun& record : records) {
    for (uint64_t start :
         {uint64_t{0}, uint64_t{150}, uint64_t{60800 - 1520}, uint64_t{61000},
          T::kCyclesPerFrame - 15200, T::kCyclesPerFrame - 5, 7 * T::kCyclesPerFrame + 12345}) {
      CrtBeam stretches, one_by_one;
      stretches.set_clock(start);
      one_by_one.set_clock(start);
      one_by_one.set_logging(true);
      stretches.Access(&record, 1, false);
      one_by_one.Access(&record, 1, false);
      EXPECT_EQ(stretches.clock(), one_by_one.clock()) << record.count << " from " << start;
      EXPECT_EQ(stretches.snow(), one_by_one.snow()) << record.count << " from " << start;
    }
  }
}

// A group of records made again by a repeat record leaves the beam as the same records written
// out in full, with or without a log: groups of one to three records, a line long or several,
// a frame long, and a group with an empty record in it.
TEST(CrtBeam, RepeatedGroupsAsWrittenOut) {
  using Run = zentrel::VideoAccessRun;
  const std::vector<std::vector<Run>> groups = {{{158, 1, 1}, {1, 1, 2}},
                                                {{16, 1, 1}},
                                                {{3, 2, 1}, {0, 1, 1}, {5, 1, 3}},
                                                {{70, 1, 2}, {80, 2, 1}},
                                                {{4200, 1, 1}, {9, 1, 1}}};
  for (const std::vector<Run>& group : groups) {
    for (uint32_t times : {1u, 7u, 24u, 300u}) {
      std::vector<Run> repeated = group;
      repeated.push_back(Run::Repeat(static_cast<uint32_t>(group.size()), times));
      std::vector<Run> written_out;
      for (uint32_t t = 0; t <= times; ++t) {
        written_out.insert(written_out.end(), group.begin(), group.end());
      }
      for (uint64_t start : {uint64_t{0}, uint64_t{150}, uint64_t{61000}, T::kCyclesPerFrame - 5,
                             3 * T::kCyclesPerFrame + 12345}) {
        for (bool logging : {false, true}) {
          CrtBeam as_group, in_full;
          as_group.set_clock(start);
          in_full.set_clock(start);
          as_group.set_logging(logging);
          in_full.set_logging(logging);
          as_group.Access(repeated.data(), static_cast<uint32_t>(repeated.size()), false);
          in_full.Access(written_out.data(), static_cast<uint32_t>(written_out.size()), false);
          const std::string where = std::to_string(group.size()) + " records " +
                                    std::to_string(times) + " times from " + std::to_string(start);
          EXPECT_EQ(as_group.clock(), in_full.clock()) << where;
          EXPECT_EQ(as_group.snow(), in_full.snow()) << where;
          EXPECT_EQ(as_group.accesses(), in_full.accesses()) << where;
          EXPECT_EQ(as_group.log().size(), in_full.log().size()) << where;
        }
      }
    }
  }
  // Without a beam the PC's clock moves by the same cycles.
  const Run repeated[] = {{10, 2, 1}, {3, 1, 2}, Run::Repeat(2, 4)};
  VirtualPc monochrome(zentrel::vpc::AdapterKind::kMonochrome);
  const uint64_t before = monochrome.cycles();
  monochrome.NoteVideoWork({repeated, 3, 0});
  EXPECT_EQ(monochrome.cycles() - before,
            5 * (10 * T::kWordAccessCycles + 6 * T::kByteAccessCycles));
}

TEST(Interrupts, Tracked) {
  VirtualPc pc;
  pc.DisableInterrupts();
  EXPECT_FALSE(pc.interrupts_enabled());
  pc.EnableInterrupts();
  EXPECT_TRUE(pc.interrupts_enabled());
  EXPECT_EQ(pc.interrupt_disables(), 1u);
}

}  // namespace
}  // namespace zentrel::vpc
