// The PC's pace against the wall clock, on made-up times.
#include <gtest/gtest.h>
#include <zentrel/vpc/adapter.h>
#include <zentrel/vpc/pacer.h>
#include <zentrel/vpc/pc_clock.h>

namespace zentrel::vpc {
namespace {

using std::chrono::milliseconds;

TEST(Pacer, AheadOfTheWallClockButNeverHurriedToCatchUp) {
  const PaceClock::time_point t0{};
  constexpr uint64_t kSecond = zentrel::vpc::kCpuHz;
  Pacer pacer;
  pacer.Start(1000, t0);
  EXPECT_EQ(pacer.Ahead(1000 + kSecond / 2, t0 + milliseconds(100)), milliseconds(400));
  EXPECT_EQ(pacer.Ahead(1000 + kSecond, t0 + milliseconds(1000)), PaceClock::duration::zero());
  // A key wait of ten seconds costs the PC nothing: behind, it starts again from there...
  EXPECT_EQ(pacer.Ahead(1000 + kSecond, t0 + milliseconds(11'000)), PaceClock::duration::zero());
  // ...so the next second of work takes a second, not the ten it fell behind.
  EXPECT_EQ(pacer.Ahead(1000 + 2 * kSecond, t0 + milliseconds(11'250)), milliseconds(750));
}

TEST(Pacer, FramesOfTheAdapters) {
  // 262 lines of 304 cycles, 59.9 a second; the monochrome display's 50.
  EXPECT_EQ(FrameCycles(AdapterKind::kColour), 79'648u);
  const auto seconds = [](AdapterKind adapter) {
    return std::chrono::duration<double>(DurationOf(FrameCycles(adapter))).count();
  };
  EXPECT_NEAR(seconds(AdapterKind::kColour), 1 / 59.92, 1e-5);
  EXPECT_NEAR(seconds(AdapterKind::kMonochrome), 1 / 50.0, 1e-6);
}

}  // namespace
}  // namespace zentrel::vpc
