// The PC's pace in a pseudo-terminal: a C program's choice of it, and how closely it keeps to
// the wall clock.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zentrel/screenlib/screenlib.h>
#include <zentrel/terminal/run_in_terminal.h>
#include <zentrel/terminal/terminal.h>
#include <zentrel/testing/child_process.h>
#include <zentrel/testing/refused_keys.h>
#include <zentrel/vpc/adapter.h>
#include <zentrel/vpc/pacer.h>
#include <zentrel/vpc/pc_clock.h>

#include <algorithm>

namespace zentrel::terminal::detail {
namespace {

using zentrel::vpc::AdapterKind;
using zentrel::vpc::FrameCycles;
using zentrel::vpc::PaceClock;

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

// Runs `run_in_terminal()` (whose result is the exit status) in a child whose terminal is a fresh
// 80 x 25 pseudo-terminal, reading what it draws until it ends; false when it failed or did not
// end within 20 seconds.
template <typename Run>
bool RanInPty(Run run_in_terminal) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t test = getpid();
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child == 0) {
    zentrel::testing::DieWithTheTest(test);
    setenv("TERM", "xterm", 1);
    _exit(run_in_terminal());
  }
  if (child < 0) return false;
  char chunk[4096];
  pollfd ready{master, POLLIN, 0};
  const PaceClock::time_point give_up = PaceClock::now() + std::chrono::seconds(20);
  while (PaceClock::now() < give_up && poll(&ready, 1, 100) >= 0) {
    if ((ready.revents & (POLLIN | POLLHUP)) != 0 && read(master, chunk, sizeof chunk) <= 0) break;
  }
  int status = 0;
  const bool ended = zentrel::testing::WaitWithin(child, std::chrono::seconds(1), status);
  close(master);
  return ended && WIFEXITED(status) && WEXITSTATUS(status) == ZENTREL_RUN_RETURNED;
}

// Seconds `program` takes to run in a fresh pseudo-terminal, from the fork to its end, or -1
// when it failed.
double SecondsInPty(void (*program)(void), bool fast) {
  const PaceClock::time_point start = PaceClock::now();
  const bool ran = RanInPty([program, fast] {
    const ZentrelTerminalOptions options = {fast ? 1 : 0};
    return ZentrelRunInTerminalWith("pacer_test", program, &options);
  });
  return ran ? std::chrono::duration<double>(PaceClock::now() - start).count() : -1;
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
  zentrel::testing::EditRefusingEveryKey(7000, 2000);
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

// The PC's clock and the colour adapter's frame, as a program sees them.
constexpr double kPcHz = zentrel::vpc::kCpuHz;
const double kFrameSeconds = FrameCycles(AdapterKind::kColour) / kPcHz;

// How many frames the PC's time ran ahead of the wall clock at most, over about a second of its
// time in small steps (a row of cells and a cursor move), looked at after every step by the
// program itself. It counts from the program's start, and from where the PC fell a frame behind
// (the host was slow), as the pace starts again from there.
double MostFramesAhead(zentrel::vpc::VirtualPc& pc) {
  ResetVideoState();
  SnowCheck = 0;
  const uint64_t first = pc.cycles();
  uint64_t from_cycles = first;
  PaceClock::time_point from = PaceClock::now();
  double most = 0;
  while (pc.cycles() - first < static_cast<uint64_t>(kPcHz)) {
    FillRowCell(1, 1, 80, 0x4107);
    GotoxyAbs(1, 1);
    const PaceClock::time_point now = PaceClock::now();
    const double ahead = static_cast<double>(pc.cycles() - from_cycles) / kPcHz -
                         std::chrono::duration<double>(now - from).count();
    most = std::max(most, ahead / kFrameSeconds);
    if (ahead < -kFrameSeconds) {
      from_cycles = pc.cycles();
      from = now;
    }
  }
  return most;
}

TEST(RunInTerminal, ThePcIsNeverAFrameAheadOfTheWallClock) {
  int result[2];
  ASSERT_EQ(pipe(result), 0);
  const bool ran = RanInPty([&] {
    return RunInTerminal("pacer_test", [&](zentrel::vpc::VirtualPc& pc) {
      const double most = MostFramesAhead(pc);
      static_cast<void>(write(result[1], &most, sizeof most));
    });
  });
  close(result[1]);
  double most = -1;
  const bool reported = read(result[0], &most, sizeof most) == sizeof most;
  close(result[0]);
  ASSERT_TRUE(ran && reported);
  EXPECT_LE(most, 1.0);
}

}  // namespace
}  // namespace zentrel::terminal::detail
