#include <csignal>

#include "pagorn.h"

int main(int argc, char** argv) {
  // A closed pipe must show up as a failed write we can report, not kill us silently.
  std::signal(SIGPIPE, SIG_IGN);
  pagorn::FdSink out(1);
  pagorn::FdSink err(2);
  return pagorn::RunPagorn(argc, argv, out, err);
}
