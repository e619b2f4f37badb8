// The ncursesw side of the key-wait comparison: a program that changes one cell and waits up to
// 50 ms for a key, over and over, on the terminal it runs in. Arguments: "wait", as the peers of
// the drawing comparison are called, and the number of updates.
// The processor time the updates took, in nanoseconds, goes to file descriptor 3.
#include <curses.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

long long ProcessCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 2 ? std::atoi(argv[2]) : 0;
  initscr();
  cbreak();
  noecho();
  keypad(stdscr, TRUE);
  timeout(50);
  move(5, 7);
  refresh();
  const long long start = ProcessCpuNs();
  for (int n = 1; n <= count; ++n) {
    mvaddch(12, 40, n % 2 != 0 ? 'B' : 'A');
    move(5, 7);
    getch();  // draws what changed, then waits
  }
  const std::string report = std::to_string(ProcessCpuNs() - start);
  endwin();
  return write(3, report.data(), report.size()) < 0 ? 1 : 0;
}
