// The PC's own time: what work costs, and the DOS time of day that follows it in whole ticks.
#include <gtest/gtest.h>
#include <zentrel/vpc/pc_clock.h>
#include <zentrel/vpc/virtual_pc.h>

namespace zentrel::vpc {
namespace {

bool Same(TimeOfDay a, TimeOfDay b) {
  return a.hours == b.hours && a.minutes == b.minutes && a.seconds == b.seconds &&
         a.hundredths == b.hundredths;
}

TEST(PcClock, TimeOfDayMovesInWholeTicksFromATickBoundary) {
  EXPECT_EQ(TickOf({0, 0, 0, 0}), 0u);
  EXPECT_EQ(TickOf({0, 0, 0, 5}), 0u);  // a tick is 5.49 hundredths: still the first
  EXPECT_EQ(TickOf({0, 0, 0, 6}), 1u);
  EXPECT_EQ(TickOf({0, 0, 1, 0}), 18u);
  EXPECT_EQ(TickOf({23, 59, 59, 99}), kTicksPerDay - 1);
  struct Case {
    uint64_t cycles;
    TimeOfDay time;
  };
  const uint32_t start = TickOf({13, 5, 9, 47});  // tick 862,999 begins at 13:05:09.43
  const Case cases[] = {
      {0, {13, 5, 9, 43}},
      {kCyclesPerTick - 1, {13, 5, 9, 43}},
      {kCyclesPerTick, {13, 5, 9, 48}},
      {18 * kCyclesPerTick, {13, 5, 10, 41}},
      {uint64_t{kTicksPerDay} * kCyclesPerTick, {13, 5, 9, 43}},  // a day later, the same
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Same(ModelledTimeOfDay(start, c.cycles), c.time)) << c.cycles;
  }
  // The last tick of the day begins at 23:59:59.94; one tick on, the count goes round midnight.
  EXPECT_TRUE(Same(ModelledTimeOfDay(TickOf({23, 59, 59, 99}), kCyclesPerTick), {23, 59, 59, 99}));
  EXPECT_TRUE(Same(ModelledTimeOfDay(TickOf({23, 59, 59, 99}), 2 * kCyclesPerTick), {0, 0, 0, 4}));
}

TEST(PcClock, WorkCostsCyclesOnEitherAdapterAndTheClockFollowsThem) {
  for (const AdapterKind adapter : {AdapterKind::kColour, AdapterKind::kMonochrome}) {
    VirtualPc pc(adapter);
    const uint64_t start = pc.cycles();
    pc.NoteVideoWork({0, 10, 0});
    EXPECT_EQ(pc.cycles() - start, 10 * BeamTimings::kWordAccessCycles);
    pc.ReadPort(0x3DA);
    pc.SetCursorPlace(0, {1, 1});
    EXPECT_EQ(pc.cycles() - start, 10 * BeamTimings::kWordAccessCycles +
                                       ServiceCosts::kPortAccessCycles +
                                       ServiceCosts::kBiosCallCycles);
    const uint64_t before = pc.cycles();
    pc.ScrollUp(1, 0x07, {0, 0, 24, 79});
    EXPECT_EQ(pc.cycles() - before,
              ServiceCosts::kBiosCallCycles + 2000 * BeamTimings::kWordAccessCycles);
  }
  VirtualPc pc;
  pc.FollowModelledClock({10, 0, 0, 0});
  const TimeOfDay first = pc.ReadTimeOfDay();
  EXPECT_TRUE(Same(first, {9, 59, 59, 98}));  // 10:00:00.00 lies inside a tick begun earlier
  pc.NoteVideoWork({kCyclesPerTick / BeamTimings::kByteAccessCycles, 0, 0});
  EXPECT_TRUE(Same(pc.ReadTimeOfDay(), {10, 0, 0, 3}));
}

// A front end that draws on every bit of work.
class SlowFrontEnd : public FrontEnd {
 public:
  void Activity() override { ++draws; }
  int draws = 0;
};

TEST(PcClock, TheClockIsReadBeforeTheFrontEndDraws) {
  VirtualPc pc;
  SlowFrontEnd front_end;
  pc.set_front_end(&front_end);
  pc.set_time_source([&] { return TimeOfDay{0, 0, 0, static_cast<uint8_t>(front_end.draws)}; });
  EXPECT_EQ(pc.ReadTimeOfDay().hundredths, 0);
  EXPECT_EQ(front_end.draws, 1);
  pc.set_front_end(nullptr);
}

}  // namespace
}  // namespace zentrel::vpc
