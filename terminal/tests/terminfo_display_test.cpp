// The terminfo display on a pseudo-terminal: the modes it takes and gives back, the size it
// reads, and what reaches the terminal over a whole run, alternate screen never among it.
#include "terminfo_display.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "renderer.h"

namespace zentrel::terminal::detail {
namespace {

// The fields are compared one by one because a termios may hold padding or members of its own that
// a memcmp of the whole would trip over; the speeds go through their accessors, as POSIX names no
// fields for them.
bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

// The test holds both ends of a pseudo-terminal: the display works on the slave, while the master
// stands for the terminal, setting its size and collecting the bytes sent to it.
class TerminfoDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    // Non-blocking, so that the read loop in Received ends once the bytes run out instead of
    // waiting for more.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    // Taken before Open, so the later comparisons have modes that the display cannot have touched.
    ASSERT_EQ(tcgetattr(slave_, &shell_), 0);
    unsetenv("COLORTERM");  // the entry alone decides, unless a test says otherwise
    display_ = TerminfoDisplay::Open(slave_, "xterm-256color");
    if (display_ == nullptr) GTEST_SKIP() << "no terminfo entry for xterm-256color";
  }
  void TearDown() override {
    // The display was opened on slave_, so it goes before that descriptor is closed.
    display_.reset();
    close(slave_);
    close(master_);
  }

  // The terminal takes `rows` x `columns`, and the display reads it as after a resize signal.
  void ResizeTerminal(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    // The two ends share one window size, so setting it on the master changes what the slave
    // reports.
    ioctl(master_, TIOCSWINSZ, &size);
    display_->Resize();
  }

  termios Modes() const {
    termios modes{};
    tcgetattr(slave_, &modes);
    return modes;
  }
  // What the terminal received since the last call.
  std::string Received() {
    std::string bytes;
    char chunk[4096];
    // With nothing left to read, read gives -1 and the loop stops; a call whose result is dropped
    // therefore discards the output so far.
    for (ssize_t count; (count = read(master_, chunk, sizeof chunk)) > 0;)
      bytes.append(chunk, count);
    return bytes;
  }

  int master_ = -1;
  int slave_ = -1;
  termios shell_{};
  std::unique_ptr<TerminfoDisplay> display_;
};

TEST_F(TerminfoDisplayTest, TakesTheModesAndGivesBackExactlyThoseItFound) {
  EXPECT_TRUE(display_->has_colours());
  EXPECT_TRUE(SameModes(display_->shell_modes(), shell_));
  EXPECT_TRUE(SameModes(Modes(), shell_));  // Open leaves the terminal alone
  display_->Start();
  EXPECT_EQ(Modes().c_lflag & (ICANON | ECHO), 0u);
  // ISIG stays on, so the interrupt and suspend characters still raise signals while the display
  // runs.
  EXPECT_NE(Modes().c_lflag & ISIG, 0u);

  display_->Suspend();
  EXPECT_TRUE(SameModes(Modes(), shell_));
  display_->Resume();
  EXPECT_EQ(Modes().c_lflag & (ICANON | ECHO), 0u);

  display_->Leave(3);
  EXPECT_TRUE(SameModes(Modes(), shell_));
}

TEST_F(TerminfoDisplayTest, ARunNeverSwitchesScreensAndEndsBelowTheCursor) {
  display_->Start();
  zentrel::vpc::VirtualPc pc(zentrel::vpc::AdapterKind::kColour);
  pc.VideoMemory()[pc.ShownPageOffset()] = 'Q';
  pc.SetCursorPlace(0, {3, 5});
  Renderer renderer(*display_);
  renderer.Draw(ShownScreenOf(pc));
  const std::string first = Received();
  // Keypad mode, a reset of character set and attributes, then home and clear come before the
  // first cell. In the 256-colour palette 248 is grey 8 + 10 * 16 = 168, and 16 is the cube's
  // black.
  EXPECT_TRUE(
      first.starts_with("\x1b[?1h\x1b=\x1b(B\x1b[m\x1b[H\x1b[2J\x1b[38;5;248m\x1b[48;5;16mQ"))
      << first.substr(0, 40);

  winsize size{};
  size.ws_row = 30;
  size.ws_col = 100;
  ioctl(master_, TIOCSWINSZ, &size);
  display_->Resize();
  EXPECT_EQ(display_->Size(), (TerminalSize{30, 100}));
  renderer.Invalidate();
  renderer.Draw(ShownScreenOf(pc));
  // A resize clears first, in the terminal's own colours.
  const std::string redrawn = Received();
  // An erase fills with the current background, so the default colours (39;49) must be set before
  // the clear or the black of the last cell drawn would spread over the terminal.
  EXPECT_TRUE(redrawn.starts_with("\x1b[39;49m\x1b[H\x1b[2J")) << redrawn.substr(0, 30);

  display_->Bell();
  EXPECT_EQ(Received(), "\a");
  display_->Leave(3);
  const std::string last = Received();
  // Leave(3) ends at 4;1 because the escape sequence counts rows and columns from 1.
  EXPECT_TRUE(last.ends_with("\x1b[?12l\x1b[?25h\x1b[0 q\x1b[4;1H")) << last;
  // The h or l is left off the pattern, so both entering and leaving the alternate screen would be
  // found.
  EXPECT_EQ((first + last).find("\x1b[?1049"), std::string::npos);
  EXPECT_EQ((first + last).find("\x1b[?47"), std::string::npos);
}

TEST_F(TerminfoDisplayTest, ASmallerTerminalIsAskedOnceForThePagesSize) {
  ResizeTerminal(23, 80);
  display_->Start();
  zentrel::vpc::VirtualPc pc(zentrel::vpc::AdapterKind::kColour);
  Renderer renderer(*display_);
  renderer.Draw(ShownScreenOf(pc));
  EXPECT_NE(Received().find("\x1b[8;25;80t"), std::string::npos);
  pc.VideoMemory()[pc.ShownPageOffset()] = 'Q';
  renderer.Draw(ShownScreenOf(pc));
  // The pseudo-terminal does not act on the request and still has 23 rows, so this draw finds the
  // page as much too large as the first did, yet must not ask again.
  EXPECT_EQ(Received().find("\x1b[8;"), std::string::npos);
}

TEST_F(TerminfoDisplayTest, TheSizeFoundIsAskedBackForAStopAndOnLeaving) {
  ResizeTerminal(20, 70);
  display_->Start();
  display_->RequestSize({25, 80});
  display_->Flush();
  // Drops the request for 25 x 80, so that what follows is Suspend's output alone.
  Received();
  display_->Suspend();
  EXPECT_NE(Received().find("\x1b[8;20;70t"), std::string::npos);
  display_->Resume();
  display_->Flush();
  EXPECT_NE(Received().find("\x1b[8;25;80t"), std::string::npos);
  display_->RequestSize({25, 40});  // a mode change: still the size found is the one given back
  display_->Leave(3);
  const std::string last = Received();
  // If the size request were missing, find would give npos, the largest value, and the comparison
  // would fail too.
  EXPECT_LT(last.find("\x1b[8;20;70t"), last.find("\x1b[4;1H")) << last;
}

TEST_F(TerminfoDisplayTest, ASizeTheUserChoseSinceIsKept) {
  ResizeTerminal(20, 70);
  display_->Start();
  display_->RequestSize({25, 80});
  ResizeTerminal(25, 80);   // the terminal took it
  ResizeTerminal(40, 120);  // then the user made it larger still
  display_->Suspend();
  display_->Resume();
  display_->Leave(3);
  // Nothing was read earlier in this test, so this covers the output of both Suspend and Leave.
  EXPECT_EQ(Received().find("\x1b[8;20;70t"), std::string::npos);
}

TEST_F(TerminfoDisplayTest, ColortermTruecolorOr24bitGivesTheAdaptersOwnColours) {
  EXPECT_TRUE(TakesDirectColour("truecolor"));
  EXPECT_TRUE(TakesDirectColour("24bit"));
  EXPECT_FALSE(TakesDirectColour("yes"));
  EXPECT_FALSE(TakesDirectColour(nullptr));
  display_.reset();
  setenv("COLORTERM", "truecolor", 1);
  display_ = TerminfoDisplay::Open(slave_, "xterm-256color");
  // Cleared before the assertion, which may end the test, so the variable cannot leak into later
  // ones; the colours expected below thus rest on what Open saw.
  unsetenv("COLORTERM");
  ASSERT_NE(display_, nullptr);
  display_->Start();
  display_->Put(0, 0, U'b', LookOf(zentrel::vpc::AdapterKind::kColour, 0x06));
  display_->Flush();
  // Attribute 0x06 has foreground 6, the adapter's brown (170, 85, 0), on background 0, black.
  EXPECT_TRUE(Received().ends_with("\x1b[38;2;170;85;0m\x1b[48;2;0;0;0mb"));

  display_.reset();  // an entry with the RGB flag says so itself
  display_ = TerminfoDisplay::Open(slave_, "xterm-direct");
  if (display_ == nullptr) GTEST_SKIP() << "no terminfo entry for xterm-direct";
  display_->Start();
  display_->Put(0, 0, U'b', LookOf(zentrel::vpc::AdapterKind::kColour, 0x06));
  display_->Flush();
  EXPECT_TRUE(Received().ends_with("\x1b[38;2;170;85;0m\x1b[48;2;0;0;0mb"));
}

TEST(TerminfoDisplay, RefusesWhatIsNoTerminalOrAnUnknownType) {
  const int fd = open("/dev/null", O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // The type is one the other tests use, so the refusal comes from the descriptor; below, a real
  // terminal is paired with an unknown type.
  EXPECT_EQ(TerminfoDisplay::Open(fd, "xterm-256color"), nullptr);
  close(fd);
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(TerminfoDisplay::Open(slave, "no-such-terminal-type"), nullptr);
  close(slave);
  close(master);
}

}  // namespace
}  // namespace zentrel::terminal::detail
