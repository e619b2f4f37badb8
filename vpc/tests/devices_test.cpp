#include <gtest/gtest.h>
#include <zentrel/vpc/headless.h>
#include <zentrel/vpc/virtual_pc.h>

#include <algorithm>
#include <string>
#include <thread>
#include <utility>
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
  pc.NoteVideoWork({100, 0, 0});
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

// A wait with a limit checks and reads the clock as the program's own loop would, and tells the
// source how long the program will go on checking: it may rest that long instead. On the PC's own
// clock a rest moves no time, so there the source is polled through the wait.
TEST(Keyboard, AWaitWithALimitTellsTheSourceTheTimeLeft) {
  struct Patient : KeySource {
    std::optional<KeyPair> NextKey() override { return std::nullopt; }
    Polled Poll(std::chrono::milliseconds patience) override {
      told.push_back(patience.count());
      return {};
    }
    std::vector<int64_t> told;
  };
  {
    VirtualPc pc;
    Patient source;
    pc.keyboard().set_source(&source);
    uint8_t hundredths = 0;
    pc.set_time_source([&] {
      return TimeOfDay{10, 0, 0, std::exchange(hundredths, hundredths + 2)};
    });
    const uint64_t before = pc.cycles();
    zentrel::KeyPair key{};
    EXPECT_FALSE(pc.WaitForKeyWithin(5, key));
    EXPECT_EQ(source.told, (std::vector<int64_t>{50, 30, 10}));
    EXPECT_EQ(pc.cycles() - before,
              4 * ServiceCosts::kDosTimeCycles + 3 * ServiceCosts::kBiosCallCycles);
  }
  VirtualPc pc;
  Patient source;
  pc.keyboard().set_source(&source);
  pc.FollowModelledClock({10, 0, 0, 0});
  zentrel::KeyPair key{};
  EXPECT_FALSE(pc.WaitForKeyWithin(1, key));
  EXPECT_GT(source.told.size(), 100u);
  EXPECT_EQ(std::count(source.told.begin(), source.told.end(), 0), std::ssize(source.told));
}

// Told of the end, a program may ask again at once, but one still asking a while later is left.
TEST(Keyboard, AProgramStillAskingLongAfterTheEndIsAbandoned) {
  struct Abandoned {};
  VirtualPc pc;
  pc.keyboard().set_on_abandoned([] { throw Abandoned(); });
  EXPECT_THROW(pc.KeyWaiting(), EndOfInput);
  EXPECT_THROW(pc.WaitForKey(), EndOfInput);
  std::this_thread::sleep_for(Keyboard::kAbandonAfter);
  // A key queued starts the input again: its end is told anew.
  pc.keyboard().Push({0x1E, 'a'});
  EXPECT_EQ(pc.WaitForKey().character, 'a');
  EXPECT_THROW(pc.WaitForKey(), EndOfInput);
  std::this_thread::sleep_for(Keyboard::kAbandonAfter);
  EXPECT_THROW(pc.KeyWaiting(), Abandoned);
  EXPECT_THROW(pc.WaitForKey(), Abandoned);
}

// The headless PC's hooks for a program's tests, through their C entry points.
TEST(Headless, KeyWaitHookSteppingClockAndFlush) {
  PcServices& pc = DefaultPcServices();
  struct Seen {
    int calls = 0;
    bool queue_one = false;
  } seen;
  ZentrelOnKeyWait(
      [](void* context) {
        Seen& s = *static_cast<Seen*>(context);
        ++s.calls;
        if (s.queue_one) DefaultPcServices().StoreKey({0x1E, 'a'});
        s.queue_one = false;
      },
      &seen);
  pc.StoreKey({0x30, 'b'});
  EXPECT_TRUE(pc.KeyWaiting());  // a key waits: the hook is called all the same
  EXPECT_EQ(pc.WaitForKey().character, 'b');
  EXPECT_EQ(seen.calls, 2);
  seen.queue_one = true;  // the hook feeds the wait it comes before
  EXPECT_EQ(pc.WaitForKey().character, 'a');
  EXPECT_THROW(pc.WaitForKey(), EndOfInput);
  EXPECT_EQ(seen.calls, 4);
  ZentrelOnKeyWait(nullptr, nullptr);
  EXPECT_THROW(pc.KeyWaiting(), EndOfInput);
  EXPECT_EQ(seen.calls, 4);

  pc.StoreKey({0x30, 'b'});
  pc.StoreKey({0x1E, 'a'});
  ZentrelFlushKeys();
  EXPECT_THROW(pc.WaitForKey(), EndOfInput);

  const struct {
    uint16_t step;
    TimeOfDay first, second;
  } clocks[] = {
      {1, {12, 0, 0, 0}, {12, 0, 0, 1}},
      {6000, {12, 0, 0, 0}, {12, 1, 0, 0}},
      {65535, {12, 0, 0, 0}, {12, 10, 55, 35}},
  };
  for (const auto& c : clocks) {
    ZentrelUseSteppingClock(c.step);
    const TimeOfDay first = pc.ReadTimeOfDay(), second = pc.ReadTimeOfDay();
    EXPECT_EQ(
        std::vector<int>({first.hours, first.minutes, first.seconds, first.hundredths, second.hours,
                          second.minutes, second.seconds, second.hundredths}),
        std::vector<int>({c.first.hours, c.first.minutes, c.first.seconds, c.first.hundredths,
                          c.second.hours, c.second.minutes, c.second.seconds, c.second.hundredths}))
        << "step " << c.step;
  }
  // Past midnight it starts again from 0: the 66th step of 65535 from noon is 00:00:01.10.
  for (int i = 2; i < 66; ++i) pc.ReadTimeOfDay();
  const TimeOfDay after_midnight = pc.ReadTimeOfDay();
  EXPECT_EQ(after_midnight.hours * 360000 + after_midnight.minutes * 6000 +
                after_midnight.seconds * 100 + after_midnight.hundredths,
            (12 * 360000 + 66 * 65535) % (24 * 360000));
  ZentrelUseSteppingClock(0);
  const TimeOfDay host = pc.ReadTimeOfDay(), expected = HostTimeOfDay();
  const int minutes = (expected.hours - host.hours) * 60 + expected.minutes - host.minutes;
  EXPECT_TRUE(minutes == 0 || minutes == 1) << "the host's clock again";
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

// The line editor opens the gate before it sets the pitch: on a timer that has no count yet the
// tone starts when the count is in, at its pitch. A gate that closes first still makes one tone.
TEST(Speaker, AToneBeforeTheFirstCountStartsAtIt) {
  using Event = std::pair<bool, uint16_t>;
  struct Listening : FrontEnd {
    std::vector<Event> events;
    void Tone(bool on, uint16_t divisor) override { events.push_back({on, divisor}); }
  };
  struct Case {
    const char* what;
    bool counts;
    std::vector<Event> events;
  };
  const Case cases[] = {
      {"gate, then the pitch", true, {{true, 7000}, {false, 7000}}},
      {"gate alone", false, {{true, 0}, {false, 0}}},
  };
  for (const Case& c : cases) {
    Listening front_end;
    VirtualPc pc;
    pc.set_front_end(&front_end);
    pc.WritePort(0x61, pc.ReadPort(0x61) | 3);
    EXPECT_TRUE(front_end.events.empty()) << c.what;
    if (c.counts) {
      pc.WritePort(0x43, 0xB6);
      pc.WritePort(0x42, 7000 & 0xFF);
      EXPECT_TRUE(front_end.events.empty()) << c.what;
      pc.WritePort(0x42, 7000 >> 8);
    }
    pc.WritePort(0x61, pc.ReadPort(0x61) & ~3);
    EXPECT_EQ(front_end.events, c.events) << c.what;
    EXPECT_EQ(pc.speaker().tones_started(), 1u) << c.what;
  }
}

TEST(Mouse, CounterOfARealDriver) {
  EXPECT_EQ(VirtualPc().mouse().counter, -1);
  MouseDriver mouse;
  mouse.Show();
  mouse.Show();  // never above 0
  EXPECT_EQ(mouse.counter, 0);
  mouse.Hide();
  mouse.Hide();
  EXPECT_EQ(mouse.counter, -2);
}

// A routine's hide/show pairs are noted in one step: the same as making them one by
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

// Accesses that meet the visible area, counted one by one: an access disturbs the picture when
// any of its cycles falls there.
uint64_t SnowOneByOne(uint64_t start, uint64_t count, uint64_t cost) {
  uint64_t snow = 0;
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t from = start + i * cost;
    if (zentrel::vpc::VisibleCyclesBefore(from + cost) > zentrel::vpc::VisibleCyclesBefore(from)) {
      ++snow;
    }
  }
  return snow;
}

// A run's snow comes from its visible cycles rounded up to whole accesses: never more than the
// accesses that met the visible area, and short of them by at most one per visible stretch of a
// line the run crossed into or out of. Runs from a line to several frames long, from the visible
// area, a horizontal retrace and the vertical blank.
TEST(CrtBeam, RunSnowNearTheAccessesThatMetTheVisibleArea) {
  for (uint64_t count : {1u, 7u, 80u, 160u, 2000u, 4000u, 9000u}) {
    for (uint8_t width : {uint8_t{1}, uint8_t{2}}) {
      for (uint64_t start : {uint64_t{0}, uint64_t{150}, uint64_t{220}, uint64_t{61000},
                             T::kCyclesPerFrame - 5, 3 * T::kCyclesPerFrame + 12345}) {
        CrtBeam beam;
        beam.set_clock(start);
        const uint64_t cost = T::AccessCycles(width);
        EXPECT_EQ(beam.Access(count, width, false), count * cost);
        EXPECT_EQ(beam.clock(), start + count * cost);
        const uint64_t exact = SnowOneByOne(start, count, cost);
        const uint64_t lines = count * cost / T::kCyclesPerLine + 2;
        const std::string where = std::to_string(count) + " of " + std::to_string(width) +
                                  " from " + std::to_string(start);
        EXPECT_LE(beam.snow(), exact) << where;
        EXPECT_GE(beam.snow() + 2 * lines, exact) << where;
        EXPECT_EQ(beam.accesses(), count) << where;
      }
    }
  }
}

// A routine's work reaches the PC as one run of bytes and one of words, back to back, and its
// block operations as pointer pairs; without a beam the clock moves by the same cycles.
TEST(VideoWork, BytesThenWordsThenPointerPairs) {
  VirtualPc colour;
  colour.beam().set_logging(true);
  const uint64_t before = colour.cycles();
  colour.NoteVideoWork({10, 5, 3});
  ASSERT_EQ(colour.beam().log().size(), 2u);
  EXPECT_EQ(colour.beam().log()[0].count, 10u);
  EXPECT_EQ(colour.beam().log()[0].width, 1);
  EXPECT_EQ(colour.beam().log()[1].count, 5u);
  EXPECT_EQ(colour.beam().log()[1].width, 2);
  const uint64_t accesses = 10 * T::kByteAccessCycles + 5 * T::kWordAccessCycles;
  const uint64_t pairs = 3 * 2 * zentrel::vpc::ServiceCosts::kBiosCallCycles;
  EXPECT_EQ(colour.cycles() - before, accesses + pairs);
  EXPECT_EQ(colour.mouse().hides, 3u);
  EXPECT_EQ(colour.mouse().shows, 3u);

  VirtualPc monochrome(AdapterKind::kMonochrome);
  const uint64_t mono_before = monochrome.cycles();
  monochrome.NoteVideoWork({10, 5, 3});
  EXPECT_EQ(monochrome.cycles() - mono_before, accesses + pairs);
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
