#include "text_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "block_copy.h"

namespace pagorn {

namespace {
constexpr char kCtrlZ = 0x1a;
}  // namespace

bool FdSink::Write(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd_, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return false;
    }
    if (written == 0) {
      error_ = EIO;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// The slack behind the buffer takes the overhang of block copies into a reserved line.
TextWriter::TextWriter(OutputSink& sink, std::size_t capacity)
    : sink_(sink),
      capacity_(std::max(capacity, kLineReserve)),
      buffer_(new char[capacity_ + kBlockSlack]) {}

TextWriter::~TextWriter() { Flush(); }

void TextWriter::Spill() {
  if (used_ > 0 && !failed_ && !sink_.Write(buffer_.get(), used_)) failed_ = true;
  used_ = 0;
}

bool TextWriter::Flush() {
  Spill();
  return !failed_;
}

void TextWriter::PutRaw(const char* data, std::size_t size) {
  while (size > 0) {
    if (used_ == capacity_) Spill();
    const std::size_t n = std::min(size, capacity_ - used_);
    std::memcpy(buffer_.get() + used_, data, n);
    used_ += n;
    data += n;
    size -= n;
  }
}

void TextWriter::Put(const char* data, std::size_t size) {
  while (size > 0) {
    const void* nl = std::memchr(data, '\n', size);
    if (nl == nullptr) {
      PutRaw(data, size);
      return;
    }
    const std::size_t n = static_cast<std::size_t>(static_cast<const char*>(nl) - data);
    PutRaw(data, n);
    PutRaw("\r\n", 2);
    data += n + 1;
    size -= n + 1;
  }
}

void TextWriter::PutChar(char c) { Put(&c, 1); }

void TextWriter::PutLine(const char* text, std::size_t size) {
  // The common case, a short line without newlines, goes straight into the buffer.
  if (size <= 255 && capacity_ - used_ >= kLineReserve &&
      std::memchr(text, '\n', size) == nullptr) {
    char* out = buffer_.get() + used_;
    std::memcpy(out, text, size);
    out[size] = '\r';
    out[size + 1] = '\n';
    used_ += size + 2;
    return;
  }
  Put(text, size);
  PutRaw("\r\n", 2);
}

TextReader::TextReader(std::string_view data)
    : capacity_(std::min(kCapacity, std::max<std::size_t>(data.size(), 1))),
      owned_(new char[capacity_ + kBlockSlack]()),
      memory_(data.data()),
      memory_left_(data.size()),
      buffer_(owned_.get()) {}

TextReader::TextReader(int fd, std::size_t capacity)
    : fd_(fd),
      capacity_(capacity),
      owned_(new char[capacity + kBlockSlack]()),
      buffer_(owned_.get()) {}

TextReader::~TextReader() {
  if (fd_ >= 0) ::close(fd_);
}

std::unique_ptr<TextReader> TextReader::OpenForUpdate(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  // The superuser may open a read-only file for update; it still counts as read-only.
  if (::fstat(fd, &st) != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    ::close(fd);
    return nullptr;
  }
  // A buffer no larger than the file needs: clearing a megabyte for a short document is most of
  // the time a short run takes.
  const std::size_t size = static_cast<std::size_t>(st.st_size) + 1;
  return std::unique_ptr<TextReader>(
      new TextReader(fd, std::clamp(size, kSmallFileCapacity, kCapacity)));
}

void TextReader::Cook(std::size_t from) {
  if (void* z = std::memchr(buffer_ + from, kCtrlZ, end_ - from)) {
    end_ = static_cast<std::size_t>(static_cast<char*>(z) - buffer_);
    at_end_ = true;
  }
  char* cr = static_cast<char*>(std::memchr(buffer_ + from, '\r', end_ - from));
  if (cr == nullptr) return;
  char* out = cr;
  for (const char* in = cr; in < buffer_ + end_; ++in) {
    if (*in != '\r') *out++ = *in;
  }
  end_ = static_cast<std::size_t>(out - buffer_);
}

void TextReader::Refill() {
  if (begin_ > 0) {
    std::memmove(buffer_, buffer_ + begin_, end_ - begin_);
    end_ -= begin_;
    if (first_nul_ != kNone) first_nul_ -= begin_;
    begin_ = 0;
  }
  const std::size_t start = end_;
  while (!at_end_ && end_ == start) {
    if (fd_ >= 0) {
      const ssize_t got = ::read(fd_, buffer_ + end_, capacity_ - end_);
      if (got < 0 && errno == EINTR) continue;
      // A read error ends the input as its end would.
      if (got <= 0) {
        at_end_ = true;
        break;
      }
      end_ += static_cast<std::size_t>(got);
    } else {
      if (memory_left_ == 0) {
        at_end_ = true;
        break;
      }
      const std::size_t n = std::min(capacity_ - end_, memory_left_);
      std::memcpy(buffer_ + end_, memory_, n);
      memory_ += n;
      memory_left_ -= n;
      end_ += n;
    }
    Cook(start);
  }
  if (first_nul_ == kNone && end_ > start) {
    if (const void* nul = std::memchr(buffer_ + start, 0, end_ - start)) {
      first_nul_ = static_cast<std::size_t>(static_cast<const char*>(nul) - buffer_);
    }
  }
}

void TextReader::FindNextNul() {
  const void* nul = std::memchr(buffer_ + begin_, 0, end_ - begin_);
  first_nul_ =
      nul == nullptr ? kNone : static_cast<std::size_t>(static_cast<const char*>(nul) - buffer_);
}

bool TextReader::NextLineSlow(std::size_t max, std::string_view& piece, bool& clean) {
  for (;;) {
    const std::size_t avail = end_ - begin_;
    const std::size_t look = std::min(max, avail);
    const char* start = buffer_ + begin_;
    std::size_t n;
    if (const char* nl = FindByte(start, '\n', look)) {
      n = static_cast<std::size_t>(nl - start) + 1;
    } else if (avail >= max || at_end_) {
      n = look;
    } else {
      Refill();  // a piece never ends at the edge of the buffer, only at the input's end
      continue;
    }
    if (n == 0) return false;
    Take(n, piece, clean);
    return true;
  }
}

std::size_t TextReader::ReadLine(char* buffer, std::size_t size) {
  std::string_view piece;
  bool clean;
  if (size == 0 || !NextLine(size - 1, piece, clean)) return 0;
  std::memcpy(buffer, piece.data(), piece.size());
  buffer[piece.size()] = '\0';
  return piece.size();
}

}  // namespace pagorn
