// The front end beside the Free Pascal video unit and ncursesw, in the same harness: each side is
// a child process whose controlling terminal is a fresh pseudo-terminal of 80 x 25
// (xterm-256color), makes the same updates (one changed cell; every cell changed; one changed cell
// and a wait of up to 50 ms for a key that never comes) and reports the processor time of the
// updates alone, its kernel work in writing to the terminal and in waiting included. The harness
// drains the terminal and counts the bytes. The sides alternate round by round; each figure is the
// median of the per-round ratios. Bytes per update are exact: the difference between runs of N
// and 2N.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <zentrel/screenlib/fill.h>
#include <zentrel/screenlib/keyboard.h>
#include <zentrel/screenlib/video_state.h>
#include <zentrel/terminal/terminal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "paired_rounds.h"
#include "renderer.h"
#include "terminfo_display.h"

namespace {

using zentrel::terminal::detail::Renderer;
using zentrel::terminal::detail::ShownScreenOf;
using zentrel::terminal::detail::TerminfoDisplay;

constexpr int kReportFd = 3;

enum class Update { kOneCell, kWholeScreen, kKeyWait };

struct Run {
  double cpu_ns = 0;  // as the side measured it
  size_t bytes = 0;   // the terminal received, start and end included
};

double ProcessCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// A program on the front end, in the child: it changes a cell and waits for a key with a limit
// (GetKeyWithin, a polling loop), as a program with a clock on its screen does. Its stores go
// straight to video memory, as the peers' do, not timed into the retrace.
[[noreturn]] void FrontEndKeyWaitSide(int count) {
  double start = 0;
  const int status = zentrel::terminal::RunInTerminal("key wait", [&](zentrel::vpc::VirtualPc& pc) {
    ResetVideoState();
    SnowCheck = 0;
    pc.SetCursorPlace(0, {5, 7});
    start = ProcessCpuNs();
    for (int n = 1; n <= count; ++n) {
      FillRowChar(41, 13, 1, n % 2 != 0 ? 'B' : 'A');
      GetKeyWithin(5);
    }
  });
  if (status != 0) _exit(2);
  const std::string report = std::to_string(static_cast<long long>(ProcessCpuNs() - start));
  static_cast<void>(write(kReportFd, report.data(), report.size()));
  _exit(0);
}

// The front end's side, in the child: the terminal on descriptor 0.
[[noreturn]] void FrontEndSide(Update update, int count) {
  if (update == Update::kKeyWait) FrontEndKeyWaitSide(count);
  std::unique_ptr<TerminfoDisplay> display = TerminfoDisplay::Open(0, "xterm-256color");
  if (display == nullptr) _exit(2);
  display->Start();
  zentrel::vpc::VirtualPc pc(zentrel::vpc::AdapterKind::kColour);
  Renderer renderer(*display);
  pc.SetCursorPlace(0, {5, 7});
  renderer.Draw(ShownScreenOf(pc));
  uint8_t* page = pc.VideoMemory().data() + pc.ShownPageOffset();
  const double start = ProcessCpuNs();
  for (int n = 1; n <= count; ++n) {
    if (update == Update::kOneCell) {
      page[(12 * 80 + 40) * 2] = n % 2 != 0 ? 'B' : 'A';
    } else {
      // Every character differs from the last screen and from its neighbours.
      const char base = n % 2 != 0 ? 'a' : 'A';
      for (int cell = 0; cell < 2000; ++cell) {
        page[cell * 2] = static_cast<uint8_t>(base + (cell / 80 * 7 + cell % 80) % 26);
      }
    }
    renderer.Draw(ShownScreenOf(pc));
  }
  const std::string report = std::to_string(static_cast<long long>(ProcessCpuNs() - start));
  static_cast<void>(write(kReportFd, report.data(), report.size()));
  _exit(0);
}

// Runs `side` in a child on a fresh pseudo-terminal and drains it; nothing when it failed.
std::optional<Run> RunOnPty(const std::function<void()>& side) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1, slave = -1, report[2];
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return std::nullopt;
  if (pipe(report) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    dup2(report[1], kReportFd);
    for (int fd : {master, slave, report[0], report[1]}) {
      if (fd > kReportFd) close(fd);
    }
    setenv("TERM", "xterm-256color", 1);
    unsetenv("COLORTERM");
    side();
    _exit(3);
  }
  close(slave);
  close(report[1]);
  Run run;
  std::string reported;
  char chunk[16384];
  bool report_open = true;
  for (bool master_open = true; master_open || report_open;) {
    pollfd fds[2] = {{master, POLLIN, 0}, {report[0], POLLIN, 0}};
    if (poll(fds, 2, 10'000) <= 0) break;
    if (fds[0].revents != 0) {
      const ssize_t count = read(master, chunk, sizeof chunk);
      if (count > 0) {
        run.bytes += static_cast<size_t>(count);
      } else {
        master_open = false;  // EIO: the child and its terminal are gone
        fds[0].fd = -1;
      }
    }
    if (report_open && fds[1].revents != 0) {
      const ssize_t count = read(report[0], chunk, sizeof chunk);
      if (count > 0) reported.append(chunk, static_cast<size_t>(count));
      if (count <= 0) report_open = false;
    }
    if (!master_open && report_open) continue;
  }
  int status = 0;
  waitpid(child, &status, 0);
  close(master);
  close(report[0]);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || reported.empty()) return std::nullopt;
  run.cpu_ns = std::atof(reported.c_str());
  return run;
}

struct Side {
  const char* name;
  std::function<std::optional<Run>(Update, int)> run;
};

bool Built(const std::string& path) { return !path.empty() && access(path.c_str(), X_OK) == 0; }

// A peer program, run as `path mode updates`; a side that was not built is skipped.
Side PeerSide(const char* name, std::string path) {
  return {name, [path](Update update, int count) -> std::optional<Run> {
            if (!Built(path)) return std::nullopt;
            const char* mode = update == Update::kOneCell       ? "cell"
                               : update == Update::kWholeScreen ? "screen"
                                                                : "wait";
            const std::string updates = std::to_string(count);
            return RunOnPty([&] {
              execl(path.c_str(), path.c_str(), mode, updates.c_str(), static_cast<char*>(nullptr));
            });
          }};
}

}  // namespace

int main(int argc, char** argv) {
  zentrel::bench::PairedRounds figures(argc, argv);
  const Side ours{"front end", [](Update update, int count) {
                    return RunOnPty([=] { FrontEndSide(update, count); });
                  }};
  const std::string fpc_path = ZENTREL_FPC_VIDEO_DRAW;
  const std::string ncurses_path = ZENTREL_NCURSES_KEY_WAIT;
  const Side fpc = PeerSide("Free Pascal video unit", fpc_path);
  const Side ncurses = PeerSide("ncursesw", ncurses_path);
  if (!Built(fpc_path)) {
    std::printf(
        "the Free Pascal video unit's side was not built (no fpc): compared with ncursesw "
        "alone where it can be\n");
  }

  struct Case {
    const char* name;
    Update update;
    int count;
    int rounds;
    std::vector<const Side*> peers;
  };
  std::vector<const Side*> drawing_peers, waiting_peers{&ncurses};
  if (Built(fpc_path)) {
    drawing_peers.push_back(&fpc);
    waiting_peers.push_back(&fpc);
  }
  // A wait lasts its 50 ms whatever it costs: fewer rounds keep that case to half a minute.
  const Case cases[] = {
      {"one changed cell", Update::kOneCell, 4000, figures.rounds(), drawing_peers},
      {"whole screen of text", Update::kWholeScreen, 400, figures.rounds(), drawing_peers},
      {"cell and key wait of 50 ms", Update::kKeyWait, 20, std::min(figures.rounds(), 9),
       waiting_peers},
  };
  for (const Case& c : cases) {
    if (c.peers.empty()) continue;
    // Our figure and each peer's per round, the sides in an order that turns round by round.
    std::vector<const Side*> sides{&ours};
    sides.insert(sides.end(), c.peers.begin(), c.peers.end());
    std::vector<std::vector<double>> ns(sides.size());
    std::vector<std::vector<double>> ratios(c.peers.size());
    for (int round = 0; round < c.rounds; ++round) {
      std::vector<double> round_ns(sides.size());
      for (size_t i = 0; i < sides.size(); ++i) {
        const size_t side = (round % 2 == 0 ? i : sides.size() - 1 - i);
        const std::optional<Run> run = sides[side]->run(c.update, c.count);
        if (!run) {
          std::printf("%s: %s failed to run\n", c.name, sides[side]->name);
          return 0;
        }
        round_ns[side] = run->cpu_ns / c.count;
      }
      for (size_t side = 0; side < sides.size(); ++side) ns[side].push_back(round_ns[side]);
      for (size_t peer = 0; peer < c.peers.size(); ++peer) {
        ratios[peer].push_back(round_ns[0] / round_ns[peer + 1]);
      }
    }
    for (size_t peer = 0; peer < c.peers.size(); ++peer) {
      figures.Paired(std::string(c.name) + ", CPU per update", zentrel::bench::Median(ns[0]) / 1e3,
                     "us", c.peers[peer]->name, zentrel::bench::Median(ns[peer + 1]) / 1e3,
                     zentrel::bench::Median(ratios[peer]), 1.0);
    }
    // Bytes: what N more updates add, so the start and the end drop out.
    const auto bytes_per_update = [&c](const Side& side) {
      const std::optional<Run> once = side.run(c.update, c.count / 4);
      const std::optional<Run> twice = side.run(c.update, c.count / 2);
      return once && twice ? static_cast<double>(twice->bytes - once->bytes) / (c.count / 4) : 0.0;
    };
    const double our_bytes = bytes_per_update(ours);
    for (const Side* peer : c.peers) {
      const double peer_bytes = bytes_per_update(*peer);
      figures.Paired(std::string(c.name) + ", bytes per update", our_bytes, "", peer->name,
                     peer_bytes, our_bytes / peer_bytes, 1.0);
    }
  }

  return figures.Print();
}
