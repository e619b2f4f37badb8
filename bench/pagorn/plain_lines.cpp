// plain_lines FILE: the plainest code that does pagorn's work on a plain document with the start
// values: every line found with memchr, its first 75 characters copied with memcpy and ended
// with CR LF, a form feed after every 59 lines; the output in blocks of 128 KiB on standard
// output. pagorn's figure beside it shows what the formatter costs on top of that loop.
#include <fcntl.h>

#include <algorithm>

#include "peer_lines.h"

int main(int argc, char** argv) {
  const int fd = argc == 2 ? ::open(argv[1], O_RDONLY) : -1;
  if (fd < 0) return 2;
  pagorn_peer::PageOutput out;
  pagorn_peer::ForEachLine(fd, [&out](std::string_view line) {
    out.Line(line.substr(0, std::min<std::size_t>(line.size(), 75)));
  });
  return 0;
}
