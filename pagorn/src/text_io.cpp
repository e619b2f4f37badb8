#include "text_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "block_copy.h"
#include "utf8.h"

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

FdSource::~FdSource() {
  if (owned_) ::close(fd_);
}

long FdSource::Read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, size);
    if (got >= 0) return static_cast<long>(got);
    if (errno != EINTR) {
      error_ = errno;
      return -1;
    }
  }
}

std::unique_ptr<FdSource> FdSource::Open(const std::string& path, int& error) {
  // Reading only: a read-only file, a pipe or a FIFO is a document like any other, and nothing
  // is ever written to it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<FdSource>(fd, true);
}

long MemorySource::Read(char* buffer, std::size_t size) {
  const std::size_t n = std::min(size, rest_.size());
  std::memcpy(buffer, rest_.data(), n);
  rest_.remove_prefix(n);
  return static_cast<long>(n);
}

TextReader::TextReader(InputSource* source, std::size_t capacity)
    : source_(source),
      capacity_(capacity),
      storage_(new (std::align_val_t{4096}) char[capacity + kBlockSlack]()),
      buffer_(storage_.get()) {}

TextReader::TextReader(InputSource& source) : TextReader(&source, kCapacity) {}

TextReader::TextReader(std::string_view data)
    : TextReader(nullptr, std::min(kCapacity, std::max<std::size_t>(data.size(), 1))) {
  owned_source_ = std::make_unique<MemorySource>(data);
  source_ = owned_source_.get();
}

void TextReader::Refill() {
  if (begin_ > 0) {
    std::memmove(buffer_, buffer_ + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (at_end_ || end_ == capacity_) return;
  const long got = source_->Read(buffer_ + end_, capacity_ - end_);
  // A read error ends the input as its end would; error() keeps the reason.
  if (got <= 0) {
    if (got < 0) error_ = source_->error();
    at_end_ = true;
    return;
  }
  end_ += static_cast<std::size_t>(got);
}

void TextReader::SkipByteOrderMark() {
  const std::size_t size = sizeof kByteOrderMark - 1;
  while (end_ - begin_ < size && !at_end_ && end_ < capacity_) Refill();
  if (end_ - begin_ >= size && std::memcmp(buffer_ + begin_, kByteOrderMark, size) == 0) {
    begin_ += size;
  }
}

bool TextReader::NextLineFromHere(std::size_t max, TextLine& line) {
  const char* start = buffer_ + begin_;
  const std::size_t avail = end_ - begin_;
  // One byte more than max: a CR may stand between the last character and the newline.
  const std::size_t look = std::min(max + 1, avail);
  const std::size_t at = FindLineStop(start, look);
  if (at < look && at < max) {
    if (start[at] == '\n') return Take(at, at + 1, true, line);
    if (start[at] == '\r' && at + 1 < avail && start[at + 1] == '\n') {
      return Take(at, at + 2, true, line);
    }
  }
  // A piece of a long line: the first max characters hold nothing that needs cooking.
  if (at >= max) {
    const std::size_t n = whole_characters_ ? WholeCharacters(start, max, avail) : max;
    return Take(n, n, false, line);
  }
  return NextLineSlow(max, line);
}

std::size_t TextReader::WholeCharacters(const char* start, std::size_t n, std::size_t avail) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(start);
  // A UTF-8 character is at most 4 bytes: its first byte lies among the last 3 of the piece if
  // the piece would cut it.
  for (std::size_t back = 1; back <= 3 && back < n; ++back) {
    const unsigned char b = bytes[n - back];
    if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const Char c = DecodeChar(bytes + n - back, avail - (n - back));
    return c.size > back ? n - back : n;
  }
  return n;
}

bool TextReader::NextLineSlow(std::size_t max, TextLine& line) {
  std::size_t n = 0;
  while (n < max) {
    if (begin_ == end_) {
      if (at_end_) break;
      Refill();
      continue;
    }
    const char c = buffer_[begin_];
    if (c == kCtrlZ) {
      at_end_ = true;
      begin_ = end_;
      break;
    }
    ++begin_;
    if (c == '\r') continue;
    cooked_[n++] = c;
    if (c == '\n') break;
  }
  if (n == 0) return false;
  const void* nul_at = std::memchr(cooked_, 0, n);
  const bool nul = nul_at != nullptr;
  const std::size_t text =
      nul ? static_cast<std::size_t>(static_cast<const char*>(nul_at) - cooked_) : n;
  const bool newline = !nul && cooked_[n - 1] == '\n';
  line = {std::string_view(cooked_, newline ? n - 1 : text), newline};
  return true;
}

bool TextReader::ReadLine(char* buffer, std::size_t size) {
  TextLine line;
  if (size == 0 || !NextLine(size - 1, line)) return false;
  std::memcpy(buffer, line.text.data(), line.text.size());
  std::size_t n = line.text.size();
  if (line.newline) buffer[n++] = '\n';
  buffer[n] = '\0';
  return true;
}

}  // namespace pagorn
