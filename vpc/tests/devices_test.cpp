#include <gtest/gtest.h>
#include <zentrel/vpc/virtual_pc.h>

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
