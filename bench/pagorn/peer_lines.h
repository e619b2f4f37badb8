// What pagorn's plain peers share: a file read in blocks of 128 KiB and handed over line by
// line, and the output gathered in blocks of the same size for standard output, each line of it
// ended with CR LF and a form feed after every 59.
#pragma once

#include <unistd.h>

#include <cstring>
#include <string_view>
#include <vector>

namespace pagorn_peer {

inline constexpr std::size_t kBlock = 128 * 1024;

class PageOutput {
 public:
  PageOutput() : out_(kBlock) {}
  ~PageOutput() { WriteAll(out_.data(), used_); }
  PageOutput(const PageOutput&) = delete;
  PageOutput& operator=(const PageOutput&) = delete;

  // One printed line (at most 256 bytes) and what ends it.
  void Line(std::string_view text) {
    if (kBlock - used_ < 256 + 3) {
      WriteAll(out_.data(), used_);
      used_ = 0;
    }
    std::memcpy(out_.data() + used_, text.data(), text.size());
    std::memcpy(out_.data() + used_ + text.size(), "\r\n", 2);
    used_ += text.size() + 2;
    if (++line_num_ == 60) {
      out_[used_++] = '\f';
      line_num_ = 1;
    }
  }

 private:
  static void WriteAll(const char* data, std::size_t size) {
    while (size > 0) {
      const ssize_t n = ::write(1, data, size);
      if (n <= 0) _exit(1);
      data += n;
      size -= static_cast<std::size_t>(n);
    }
  }

  std::vector<char> out_;
  std::size_t used_ = 0;
  int line_num_ = 1;
};

// Calls `line(text)` for every line of the file open on `fd`, its newline taken off.
template <typename Line>
void ForEachLine(int fd, Line line) {
  std::vector<char> in(kBlock);
  std::size_t begin = 0, end = 0;
  for (;;) {
    const char* start = in.data() + begin;
    const void* found = std::memchr(start, '\n', end - begin);
    if (found == nullptr) {
      // The rest of the block goes to the front, and more is read behind it.
      std::memmove(in.data(), start, end - begin);
      end -= begin;
      begin = 0;
      const ssize_t got = ::read(fd, in.data() + end, kBlock - end);
      if (got <= 0) return;
      end += static_cast<std::size_t>(got);
      continue;
    }
    const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(found) - start);
    line(std::string_view(start, length));
    begin += length + 1;
  }
}

}  // namespace pagorn_peer
