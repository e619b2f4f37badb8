// DOS text-mode input and output for pagorn.
//
// Output: every "\n" leaves the program as CR LF, gathered in one large buffer and handed to a
// sink in big blocks. Input: CR bytes are dropped and a Ctrl-Z ends the file; lines are read the
// way fgets reads them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "block_copy.h"

namespace pagorn {

// Where the formatted bytes finally go. Write returns false when the bytes could not be
// written; error() then tells why (an errno value).
class OutputSink {
 public:
  virtual ~OutputSink() = default;
  virtual bool Write(const char* data, std::size_t size) = 0;
  virtual int error() const { return 0; }
};

// Writes to a file descriptor, retrying short writes and interrupted calls.
class FdSink : public OutputSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  bool Write(const char* data, std::size_t size) override;
  int error() const override { return error_; }

 private:
  int fd_;
  int error_ = 0;
};

// Buffered text-mode writer. After the first failed write it drops everything: the caller
// checks failed() and stops.
class TextWriter {
 public:
  // Room for one line of up to 255 bytes that are all newlines, plus its own CR LF.
  static constexpr std::size_t kLineReserve = 2 * 256 + 2;
  static constexpr std::size_t kDefaultCapacity = 1024 * 1024;

  // `capacity` is the size of the buffer handed to the sink in one piece; at least kLineReserve.
  explicit TextWriter(OutputSink& sink, std::size_t capacity = kDefaultCapacity);
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // Writes text, turning each "\n" into CR LF.
  void Put(const char* data, std::size_t size);
  void Put(std::string_view text) { Put(text.data(), text.size()); }
  // One byte as "%c" would write it (a 10 becomes CR LF as well).
  void PutChar(char c);
  // A line followed by the newline, as "%s\n" writes it.
  void PutLine(const char* text, std::size_t size);
  bool Flush();

  // Direct access for the hot path: Reserve(n) gives room for n raw bytes (n at most
  // kLineReserve) and kBlockSlack more behind them, Commit(n) keeps the first n. No newline
  // conversion happens here.
  char* Reserve(std::size_t n) {
    if (capacity_ - used_ < n) Spill();
    return buffer_.get() + used_;
  }
  void Commit(std::size_t n) { used_ += n; }

  // `blanks` blanks, `n` characters of `text` and CR LF, at most 255 characters before the CR LF,
  // none of them a newline. Reads up to 31 bytes past the n, which must lie inside the caller's
  // buffer.
  void PutOffsetLine(std::size_t blanks, const char* text, std::size_t n) {
    char* out = Reserve(blanks + n + 2);
    FillBlocks(out, ' ', blanks);
    CopyBlocks(out + blanks, text, n);
    out[blanks + n] = '\r';
    out[blanks + n + 1] = '\n';
    Commit(blanks + n + 2);
  }

  bool failed() const { return failed_; }
  int error() const { return sink_.error(); }

 private:
  void PutRaw(const char* data, std::size_t size);
  void Spill();

  OutputSink& sink_;
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  bool failed_ = false;
};

// Reads a file, or bytes in memory, in DOS text mode. Its buffer keeps kBlockSlack bytes behind
// the input, so the pieces it hands out may be read in blocks.
class TextReader {
 public:
  // Reads the bytes of `data` as if they were a file's (the fuzzer and tests use this).
  explicit TextReader(std::string_view data);
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // Opens `path` for reading and update. A missing file, one that cannot be opened for writing,
  // and one without any write permission bit (a read-only file, whoever we run as) give null.
  static std::unique_ptr<TextReader> OpenForUpdate(const std::string& path);

  // Reads at most size - 1 characters into `buffer`, up to and including a newline, and puts a
  // terminator behind them. Returns how many were read: 0, leaving the buffer alone, when nothing
  // could be read.
  std::size_t ReadLine(char* buffer, std::size_t size);

  // The same read without the copy: `piece` shows at most `max` characters, up to and including
  // a newline, inside the reader's buffer until the next call. `clean` tells that the piece holds
  // no NUL byte, so its text is all of it. False at the end of the input.
  bool NextLine(std::size_t max, std::string_view& piece, bool& clean) {
    const char* start = buffer_ + begin_;
    const char* nl = FindByte(start, '\n', std::min(max, end_ - begin_));
    if (nl == nullptr) return NextLineSlow(max, piece, clean);
    Take(static_cast<std::size_t>(nl - start) + 1, piece, clean);
    return true;
  }

 private:
  static constexpr std::size_t kCapacity = 1024 * 1024;
  // A small file's buffer: room for the whole file, and for any line should it grow meanwhile.
  static constexpr std::size_t kSmallFileCapacity = 64 * 1024;

  TextReader(int fd, std::size_t capacity);
  // NextLine when the buffer holds no newline within reach.
  bool NextLineSlow(std::size_t max, std::string_view& piece, bool& clean);
  void Take(std::size_t n, std::string_view& piece, bool& clean) {
    piece = std::string_view(buffer_ + begin_, n);
    clean = first_nul_ == kNone || first_nul_ >= begin_ + n;
    begin_ += n;
    if (!clean) FindNextNul();
  }
  void FindNextNul();
  // Moves the unread bytes to the front and reads more behind them, until some arrive or the
  // input ends.
  void Refill();
  // Drops CR bytes and cuts the input at a Ctrl-Z in the bytes just read.
  void Cook(std::size_t from);

  int fd_ = -1;
  std::size_t capacity_;
  std::unique_ptr<char[]> owned_;
  const char* memory_ = nullptr;  // unread rest of an in-memory input
  std::size_t memory_left_ = 0;
  char* buffer_ = nullptr;
  std::size_t begin_ = 0, end_ = 0;
  bool at_end_ = false;
  std::size_t first_nul_ = kNone;  // first NUL byte at or after begin_, if any
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
};

}  // namespace pagorn
