// ZentrelRunInTerminal in a child process whose controlling terminal is a pseudo-terminal that
// plays the terminal: it answers the keyboard queries as a kitty-protocol terminal, as tmux, late,
// with garbage or not at all, types keys, sends signals or hangs up, and the test reads what the
// run wrote, how it ended and the modes it left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <zentrel/screenlib/screenlib.h>
#include <zentrel/terminal/run_in_terminal.h>
#include <zentrel/testing/child_process.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kKittyAnswers = "\x1b[?0u\x1bP>|kitty(0.26.5)\x1b\\\x1b[?62;22c";
constexpr const char* kTmuxAnswers = "\x1bP>|tmux 3.3a\x1b\\\x1b[?1;2c";
constexpr const char* kKittyEnter = "\x1b[>1u";
constexpr const char* kKittyLeave = "\x1b[<u";

int g_keys = 0;  // keys the program read before 'q' or the end

// Shows that it waits, then reads keys until 'q' or the end of input.
void ReadKeys() {
  ResetVideoState();
  ColorMsg(1, 1, 0x07, "ready");
  for (;;) {
    const uint16_t key = GetKey();
    if (key == ZENTREL_KEY_END_OF_INPUT) return;
    ++g_keys;
    if (key == ZENTREL_KEY_OF_CHAR('q')) return;
  }
}

// Reads keys to the end of input, then draws and reads again: both must be harmless.
void ReadToTheEnd() {
  ResetVideoState();
  ColorMsg(1, 1, 0x07, "ready");
  while (GetKey() != ZENTREL_KEY_END_OF_INPUT) {
  }
  FillRowCell(1, 1, 2000, 0x4107);
  ColorMsg(1, 25, 0x1E, "after the end");
  if (GetKey() == ZENTREL_KEY_END_OF_INPUT && ZentrelInputEnded()) return;
  _exit(99);
}

// Polls for keys, as a program with a clock in the corner does, until 'q' or the end of input.
void PollKeys() {
  ResetVideoState();
  ColorMsg(1, 1, 0x07, "ready");
  for (;;) {
    if (KeyPressed() == 0) continue;
    const uint16_t key = GetKey();
    if (key == ZENTREL_KEY_END_OF_INPUT) return;
    ++g_keys;
    if (key == ZENTREL_KEY_OF_CHAR('q')) return;
  }
}

// The same with a limit on each wait, shorter than the pause after an Esc.
void WaitKeysWithin() {
  ResetVideoState();
  ColorMsg(1, 1, 0x07, "ready");
  for (;;) {
    const uint16_t key = GetKeyWithin(3);
    if (key == ZENTREL_KEY_NONE) continue;
    if (key == ZENTREL_KEY_END_OF_INPUT) return;
    ++g_keys;
    if (key == ZENTREL_KEY_OF_CHAR('q')) return;
  }
}

// The DOS idiom that never checks for the end: a clock ticks until a key comes, and every key
// but 'q' is read and dropped.
void PollForEver() {
  ResetVideoState();
  ColorMsg(1, 1, 0x07, "ready");
  for (;;) {
    while (!KeyPressed()) ColorMsg(1, 2, 0x07, "tick");
    if (GetKey() == ZENTREL_KEY_OF_CHAR('q')) return;
  }
}

// Takes its time after the end, as a program saving its data would.
void SaveSlowly() {
  ReadKeys();
  usleep(1'000'000);
}

void AbortOnAKey() {
  ResetVideoState();
  ColorMsg(1, 1, 0x07, "ready");
  GetKey();
  abort();
}

void ExitOnAKey() {
  ResetVideoState();
  ColorMsg(1, 1, 0x07, "ready");
  GetKey();
  exit(3);
}

struct PtyRun {
  int status = -1;  // the exit status, or 1000 + the signal that killed it
  std::string output;
  termios before{};
  termios after{};
  int keys = -1;  // keys the program read, where it exited through ZentrelRunInTerminal
};

// What the test does once the program waits for a key: write to the terminal, signal the child,
// or hang up (close the terminal, -1 to `master` afterwards).
using Ending = std::function<void(pid_t child, int& master, std::string& output)>;

struct PtySetup {
  void (*program)(void) = ReadKeys;
  const char* answers = nullptr;  // nothing: the terminal answers no query
  int answer_delay_ms = 0;
  int rows = 25;
  bool ignore_hang_up = false;
};

// Reads what the child writes until `done` holds for it, for at most 10 seconds.
bool ReadUntil(int master, std::string& output, const std::function<bool()>& done) {
  const Clock::time_point give_up = Clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (Clock::now() > give_up) return false;
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, 50) != 1) continue;
    char chunk[4096];
    const ssize_t count = read(master, chunk, sizeof chunk);
    if (count <= 0) return false;
    output.append(chunk, static_cast<size_t>(count));
  }
  return true;
}

PtyRun RunInPty(const PtySetup& setup, const Ending& ending) {
  PtyRun run;
  winsize size{};
  size.ws_row = static_cast<unsigned short>(setup.rows);
  size.ws_col = 80;
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return run;
  tcgetattr(slave, &run.before);
  int keys_pipe[2];
  if (pipe(keys_pipe) != 0) return run;
  const pid_t test = getpid();
  const pid_t child = fork();
  if (child == 0) {
    zentrel::testing::DieWithTheTest(test);
    close(master);
    close(keys_pipe[0]);
    setsid();
    ioctl(slave, TIOCSCTTY, 0);  // kept open: until the session starts, the master sees no hang-up
    setenv("TERM", "xterm", 1);
    if (setup.ignore_hang_up) signal(SIGHUP, SIG_IGN);
    const int result = ZentrelRunInTerminal("run_result_test", setup.program);
    static_cast<void>(write(keys_pipe[1], &g_keys, sizeof g_keys));
    _exit(result);
  }
  close(slave);
  close(keys_pipe[1]);
  // The queries first, answered as the terminal would; then the program's first screen.
  EXPECT_TRUE(ReadUntil(master, run.output,
                        [&] { return run.output.find("\x1b[c") != std::string::npos; }));
  if (setup.answers != nullptr) {
    usleep(static_cast<useconds_t>(setup.answer_delay_ms) * 1000);
    static_cast<void>(write(master, setup.answers, std::string(setup.answers).size()));
  }
  if (setup.rows >= 25) {
    EXPECT_TRUE(ReadUntil(master, run.output,
                          [&] { return run.output.find("ready") != std::string::npos; }));
  } else {
    usleep(300'000);  // too small to show "ready": the run waits without reading keys
  }
  ending(child, master, run.output);
  int status = 0;
  // A run that does not end (one spinning after a hang-up) fails the test and is killed.
  const Clock::time_point give_up = Clock::now() + std::chrono::seconds(20);
  for (;;) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (Clock::now() > give_up) {
      ADD_FAILURE() << "the run did not end";
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      break;
    }
    pollfd ready{master, POLLIN, 0};
    if (master < 0) {
      usleep(5'000);
    } else if (poll(&ready, 1, 20) == 1) {
      char chunk[4096];
      const ssize_t count = read(master, chunk, sizeof chunk);
      if (count > 0) run.output.append(chunk, static_cast<size_t>(count));
    }
  }
  if (master >= 0) {
    ReadUntil(master, run.output, [] { return false; });  // the rest, up to the end of it
    tcgetattr(master, &run.after);
    close(master);
  }
  if (read(keys_pipe[0], &run.keys, sizeof run.keys) != sizeof run.keys) run.keys = -1;
  close(keys_pipe[0]);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  return run;
}

Ending Type(std::string bytes) {
  return [bytes](pid_t, int& master, std::string&) {
    static_cast<void>(write(master, bytes.data(), bytes.size()));
  };
}
Ending Send(int signal) {
  return [signal](pid_t child, int&, std::string&) { kill(child, signal); };
}
// `first`, and once the terminal has been given back, `second`.
Ending Insist(int first, int second) {
  return [first, second](pid_t child, int& master, std::string& output) {
    kill(child, first);
    ReadUntil(master, output, [&] { return output.find(kKittyLeave) != std::string::npos; });
    kill(child, second);
  };
}
void HangUp(pid_t, int& master, std::string&) {
  close(master);
  master = -1;
}

// The keyboard mode `leave` comes after the last `enter`, and the modes are the shell's again.
void ExpectGivenBack(const PtyRun& run, const char* enter, const char* leave, const char* label) {
  const size_t entered = run.output.rfind(enter);
  ASSERT_NE(entered, std::string::npos) << label << ": never switched";
  EXPECT_NE(run.output.find(leave, entered), std::string::npos) << label << ": not given back";
  constexpr tcflag_t kLocal = ICANON | ECHO | ISIG | IEXTEN;
  EXPECT_EQ(run.after.c_lflag & kLocal, run.before.c_lflag & kLocal) << label;
  EXPECT_EQ(run.after.c_iflag & (ICRNL | IXON), run.before.c_iflag & (ICRNL | IXON)) << label;
}

TEST(ZentrelRunInTerminal, ReturnsWhatEndedTheRun) {
  PtySetup plain;
  PtyRun run = RunInPty(plain, Type("q"));
  EXPECT_EQ(run.status, ZENTREL_RUN_RETURNED);
  EXPECT_EQ(run.keys, 1);
  // The terminal closes: for a session leader that is SIGHUP; under nohup, just the end.
  PtySetup to_the_end;
  to_the_end.program = ReadToTheEnd;
  EXPECT_EQ(RunInPty(to_the_end, HangUp).status, ZENTREL_RUN_SIGHUP);
  to_the_end.ignore_hang_up = true;
  EXPECT_EQ(RunInPty(to_the_end, HangUp).status, ZENTREL_RUN_HUNG_UP);
}

TEST(ZentrelRunInTerminal, AsksForTheKeyProtocolTheTerminalSpeaks) {
  struct Case {
    const char* label;
    const char* answers;
    int delay_ms;
    const char* enter;  // nothing: the legacy keys
    const char* leave;
  };
  const Case cases[] = {
      {"kitty", kKittyAnswers, 0, kKittyEnter, kKittyLeave},
      {"tmux", kTmuxAnswers, 0, "\x1b[>4;2m", "\x1b[>4m"},
      {"xterm", "\x1bP>|XTerm(379)\x1b\\\x1b[?64;1;2c", 0, "\x1b[>4;2m", "\x1b[>4m"},
      {"another terminal", "\x1bP>|foot(1.13)\x1b\\\x1b[?62c", 0, nullptr, nullptr},
      {"no answer at all", nullptr, 0, nullptr, nullptr},
      {"garbage", "\x1b[?99u\x1bP>|tmux\x01\x1b\\\x1b[?6;=c\x1b[?1;2c", 0, nullptr, nullptr},
      {"late", kKittyAnswers, 400, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    PtySetup setup;
    setup.answers = c.answers;
    setup.answer_delay_ms = c.delay_ms;
    const PtyRun run = RunInPty(setup, Type("q"));
    EXPECT_EQ(run.status, ZENTREL_RUN_RETURNED) << c.label;
    EXPECT_EQ(run.keys, 1) << c.label << ": an answer was typed";
    if (c.enter != nullptr) {
      ExpectGivenBack(run, c.enter, c.leave, c.label);
    } else {
      EXPECT_EQ(run.output.find("\x1b[>1u"), std::string::npos) << c.label << ": switched";
      EXPECT_EQ(run.output.find("\x1b[>4;"), std::string::npos) << c.label << ": switched";
    }
  }
}

// Every way out but SIGKILL gives the keyboard mode and the modes back.
TEST(ZentrelRunInTerminal, EveryWayOutGivesTheKeyboardBack) {
  struct Case {
    const char* label;
    void (*program)(void);
    Ending ending;
    int status;
  };
  const Case cases[] = {
      {"Quit", ReadKeys, Type("q"), ZENTREL_RUN_RETURNED},
      {"SIGTERM", ReadKeys, Send(SIGTERM), ZENTREL_RUN_SIGTERM},
      {"SIGINT", ReadKeys, Send(SIGINT), ZENTREL_RUN_SIGINT},
      {"SIGQUIT", ReadKeys, Send(SIGQUIT), ZENTREL_RUN_SIGQUIT},
      {"Ctrl-C reported as a key", ReadKeys, Type("\x1b[99;5u"), ZENTREL_RUN_SIGINT},
      {"Ctrl-\\ reported as a key", ReadKeys, Type("\x1b[92;5u"), ZENTREL_RUN_SIGQUIT},
      {"a second SIGTERM ends at once", SaveSlowly, Insist(SIGTERM, SIGTERM), 1000 + SIGTERM},
      {"a Ctrl-C after SIGTERM ends at once", SaveSlowly, Insist(SIGTERM, SIGINT), 1000 + SIGINT},
      {"a hang-up after SIGTERM waits for the save", SaveSlowly, Insist(SIGTERM, SIGHUP),
       ZENTREL_RUN_SIGTERM},
      {"SIGUSR1", ReadKeys, Send(SIGUSR1), 1000 + SIGUSR1},
      {"SIGALRM", ReadKeys, Send(SIGALRM), 1000 + SIGALRM},
      {"abort", AbortOnAKey, Type("x"), 1000 + SIGABRT},
      {"exit", ExitOnAKey, Type("x"), 3},
  };
  for (const Case& c : cases) {
    PtySetup setup;
    setup.program = c.program;
    setup.answers = kKittyAnswers;
    const PtyRun run = RunInPty(setup, c.ending);
    EXPECT_EQ(run.status, c.status) << c.label;
    ExpectGivenBack(run, kKittyEnter, kKittyLeave, c.label);
  }
}

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Ctrl-Z gives the keyboard back for the stop and takes it again after (here the stop itself is
// not carried out: the child's process group has no shell to continue it); a stop the program
// did not ask for (SIGSTOP) leaves it switched, and the continue does not switch it twice: a
// kitty terminal stacks the switches, so each must be undone exactly once.
TEST(ZentrelRunInTerminal, StopsSwitchTheKeyboardOnceEachWay) {
  PtySetup setup;
  setup.answers = kKittyAnswers;
  const PtyRun run = RunInPty(setup, [](pid_t child, int& master, std::string&) {
    static_cast<void>(write(master, "\x1b[122;5u", 8));
    usleep(300'000);
    kill(child, SIGSTOP);
    kill(child, SIGCONT);
    usleep(300'000);
    static_cast<void>(write(master, "q", 1));
  });
  EXPECT_EQ(run.status, ZENTREL_RUN_RETURNED);
  const size_t first = run.output.find(kKittyEnter);
  const size_t stop = run.output.find(kKittyLeave, first);
  ASSERT_NE(stop, std::string::npos);
  EXPECT_NE(run.output.find(kKittyEnter, stop), std::string::npos) << "not taken again";
  EXPECT_EQ(Count(run.output, kKittyEnter), 2u);
  EXPECT_EQ(Count(run.output, kKittyLeave), 2u);
  ExpectGivenBack(run, kKittyEnter, kKittyLeave, "after the stops");
}

// A program that polls for keys, or waits for them with a limit, gets them, a lone Esc after its
// pause, and learns of the end however it comes.
TEST(ZentrelRunInTerminal, APollingProgramSeesKeysAndTheEnd) {
  struct Case {
    const char* label;
    const char* answers;
    Ending ending;
    int status;
    int keys;
  };
  const Ending esc_then_q = [](pid_t, int& master, std::string&) {
    static_cast<void>(write(master, "\x1b", 1));
    usleep(200'000);
    static_cast<void>(write(master, "q", 1));
  };
  const Case cases[] = {
      {"q", nullptr, Type("q"), ZENTREL_RUN_RETURNED, 1},
      {"a lone Esc, legacy", nullptr, esc_then_q, ZENTREL_RUN_RETURNED, 2},
      {"Esc reported, kitty", kKittyAnswers, Type("\x1b[27uq"), ZENTREL_RUN_RETURNED, 2},
      {"SIGTERM", nullptr, Send(SIGTERM), ZENTREL_RUN_SIGTERM, 0},
      {"hang-up", nullptr, HangUp, ZENTREL_RUN_SIGHUP, 0},
  };
  for (void (*program)(void) : {PollKeys, WaitKeysWithin}) {
    for (const Case& c : cases) {
      PtySetup setup;
      setup.program = program;
      setup.answers = c.answers;
      const PtyRun run = RunInPty(setup, c.ending);
      const char* way = program == PollKeys ? "polling: " : "waiting with a limit: ";
      EXPECT_EQ(run.status, c.status) << way << c.label;
      EXPECT_EQ(run.keys, c.keys) << way << c.label;
    }
  }
}

// A program that goes on asking for keys after the end never returns: the library ends it, the
// terminal given back, with the status the run would have returned.
TEST(ZentrelRunInTerminal, AProgramThatNeverSeesTheEndIsEnded) {
  const struct {
    const char* label;
    Ending ending;
    bool ignore_hang_up;
    int status;
  } cases[] = {
      {"SIGTERM", Send(SIGTERM), false, ZENTREL_RUN_SIGTERM},
      {"hang-up", HangUp, false, ZENTREL_RUN_SIGHUP},
      {"the terminal closed, no signal", HangUp, true, ZENTREL_RUN_HUNG_UP},
  };
  for (const auto& c : cases) {
    PtySetup setup;
    setup.program = PollForEver;
    setup.answers = kKittyAnswers;
    setup.ignore_hang_up = c.ignore_hang_up;
    const PtyRun run = RunInPty(setup, c.ending);
    EXPECT_EQ(run.status, c.status) << c.label;
    EXPECT_EQ(run.keys, -1) << c.label << ": the run returned";
    if (c.status == ZENTREL_RUN_SIGTERM) ExpectGivenBack(run, kKittyEnter, kKittyLeave, c.label);
  }
}

// A hang-up while the terminal is too small to show the page ends the run all the same.
TEST(ZentrelRunInTerminal, AHangUpWhileTooSmallEndsTheRun) {
  PtySetup setup;
  setup.rows = 8;
  EXPECT_EQ(RunInPty(setup, HangUp).status, ZENTREL_RUN_SIGHUP);
  setup.ignore_hang_up = true;
  EXPECT_EQ(RunInPty(setup, HangUp).status, ZENTREL_RUN_HUNG_UP);
  setup.program = PollKeys;
  EXPECT_EQ(RunInPty(setup, HangUp).status, ZENTREL_RUN_HUNG_UP);
  setup.ignore_hang_up = false;
  EXPECT_EQ(RunInPty(setup, HangUp).status, ZENTREL_RUN_SIGHUP);
}

}  // namespace
