// plain_lines FILE: the plainest code that does pagorn's work on a plain document with the start
// values: every line found with memchr, its first 75 characters copied with memcpy and ended
// with CR LF, a form feed after every 59 lines; the output in blocks of 128 KiB on standard
// output. pagorn's figure beside it shows what the formatter costs on top of that loop.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

void WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(1, data, size);
    if (n <= 0) _exit(1);
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int fd = argc == 2 ? ::open(argv[1], O_RDONLY) : -1;
  if (fd < 0) return 2;
  constexpr std::size_t kBlock = 128 * 1024;
  std::vector<char> in(kBlock), out(kBlock);
  std::size_t begin = 0, end = 0, used = 0;
  int line_num = 1;
  for (;;) {
    const char* start = in.data() + begin;
    const void* found = std::memchr(start, '\n', end - begin);
    if (found == nullptr) {
      // The rest of the block goes to the front, and more is read behind it.
      std::memmove(in.data(), start, end - begin);
      end -= begin;
      begin = 0;
      const ssize_t got = ::read(fd, in.data() + end, kBlock - end);
      if (got <= 0) break;
      end += static_cast<std::size_t>(got);
      continue;
    }
    const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(found) - start);
    if (kBlock - used < 256 + 3) {
      WriteAll(out.data(), used);
      used = 0;
    }
    const std::size_t kept = std::min<std::size_t>(length, 75);
    std::memcpy(out.data() + used, start, kept);
    std::memcpy(out.data() + used + kept, "\r\n", 2);
    used += kept + 2;
    if (++line_num == 60) {
      out[used++] = '\f';
      line_num = 1;
    }
    begin += length + 1;
  }
  WriteAll(out.data(), used);
  return 0;
}
