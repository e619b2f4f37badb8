// The PC's pace against the wall clock, on made-up times, and a C program's choice of it in a
// pseudo-terminal.
#include "pacer.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zentrel/screenlib/screenlib.h>
#include <zentrel/terminal/run_in_terminal.h>
#include <zentrel/vpc/adapter.h>
#include <zentrel/vpc/pc_clock.h>

namespace zentrel::terminal::detail {
namespace {

using std::chrono::milliseconds;
using zentrel::vpc::AdapterKind;
using zentrel::vpc::FrameCycles;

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

// About a second of the PC's time: sixty whole-screen fills of 2,000 word stores of 38 cycles
// each, straight, without waiting for the retrace, each followed by a cursor move through the
// BIOS as a program's loop would make.
void FillsForASecond() {
  ResetVideoState();
  SnowCheck = 0;
  for (uint16_t fill = 0; fill < 60; ++fill) {
    FillRowCell(1, 1, 2000, 0x4107);
    GotoxyAbs(1, 1);
  }
}

// Seconds `program` takes to run in a fresh pseudo-terminal, from the fork to its end, or -1
// when it failed.
double SecondsInPty(void (*program)(void), bool fast) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const PaceClock::time_point start = PaceClock::now();
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child == 0) {
    setenv("TERM", "xterm", 1);
    const ZentrelTerminalOptions options = {fast ? 1 : 0};
    _exit(ZentrelRunInTerminalWith("pacer_test", program, &options));
  }
  if (child < 0) return -1;
  char chunk[4096];
  pollfd ready{master, POLLIN, 0};
  while (poll(&ready, 1, 10'000) == 1 && read(master, chunk, sizeof chunk) > 0) {
  }
  int status = 0;
  waitpid(child, &status, 0);
  close(master);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != ZENTREL_RUN_RETURNED) return -1;
  return std::chrono::duration<double>(PaceClock::now() - start).count();
}

TEST(ZentrelRunInTerminalWith, PacedUnlessFast) {
  const double paced = SecondsInPty(FillsForASecond, false);
  EXPECT_GE(paced, 0.9);
  EXPECT_LT(paced, 3);
  const double fast = SecondsInPty(FillsForASecond, true);
  EXPECT_GE(fast, 0);
  EXPECT_LT(fast, 0.5);
}

// Twelve keys the line editor refuses, each sounding a tone of length 2000 (71 ms on the PC),
// then F10 to end: 0.85 s of the PC's time beyond the start.
constexpr int kRefusedKeys = 12;
constexpr double kToneSeconds = 0.0712;

void RefusedKeys() {
  ResetVideoState();
  for (int i = 0; i < kRefusedKeys; ++i) ZentrelQueueKey(ZENTREL_KEY_OF_CTRL('A'));
  ZentrelQueueKey(ZENTREL_KEY_F10);
  const uint8_t accepted[32] = {};
  uint8_t exit_keys[32] = {};
  exit_keys[ZENTREL_KEY_F10 / 8] = static_cast<uint8_t>(0x80 >> (ZENTREL_KEY_F10 % 8));
  char text[8] = "";
  uint16_t position = 1;
  uint16_t key = 0;
  EditSt(1, 1, 5, 5, 0, ' ', 0, 7000, 2000, accepted, exit_keys, &position, &key, text);
}

TEST(ZentrelRunInTerminalWith, EachRefusedKeysToneTakesItsTime) {
  const double paced = SecondsInPty(RefusedKeys, false);
  EXPECT_GE(paced, 0.9 * kRefusedKeys * kToneSeconds);
  EXPECT_LT(paced, 2 * kRefusedKeys * kToneSeconds + 1);
  // Fast, the tones take no wall time.
  const double fast = SecondsInPty(RefusedKeys, true);
  EXPECT_GE(fast, 0);
  EXPECT_LT(fast, 0.5);
}

}  // namespace
}  // namespace zentrel::terminal::detail
