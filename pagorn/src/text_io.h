// DOS text-mode input and output for pagorn.
//
// Output: every "\n" leaves the program as CR LF, gathered in one buffer and handed to a sink in
// big blocks. Input: CR bytes are dropped and a Ctrl-Z ends the file; lines are read the way
// fgets reads them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "block_copy.h"
#include "utf8.h"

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

// Where the bytes of a document come from. Read returns how many bytes it put into `buffer`
// (at most `size`), 0 at the end, or -1 after an error, which error() then tells (an errno).
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual long Read(char* buffer, std::size_t size) = 0;
  virtual int error() const { return 0; }
};

// Reads a file descriptor; closes it at the end when it owns it.
class FdSource : public InputSource {
 public:
  FdSource(int fd, bool owned) : fd_(fd), owned_(owned) {}
  ~FdSource() override;
  FdSource(const FdSource&) = delete;
  FdSource& operator=(const FdSource&) = delete;
  long Read(char* buffer, std::size_t size) override;
  int error() const override { return error_; }

  // Opens `path` for reading only. Null, with the errno value in `error`, for a file that cannot
  // be opened or that is a directory.
  static std::unique_ptr<FdSource> Open(const std::string& path, int& error);

 private:
  int fd_;
  bool owned_;
  int error_ = 0;
};

// Bytes in memory, read as if they were a file's (the fuzzer and tests use this).
class MemorySource : public InputSource {
 public:
  explicit MemorySource(std::string_view data) : rest_(data) {}
  long Read(char* buffer, std::size_t size) override;

 private:
  std::string_view rest_;
};

// Buffered text-mode writer. After the first failed write it drops everything: the caller
// checks failed() and stops.
class TextWriter {
 public:
  // Room for one line of up to 255 bytes that are all newlines, plus its own CR LF.
  static constexpr std::size_t kLineReserve = 2 * 256 + 2;
  static constexpr std::size_t kDefaultCapacity = 128 * 1024;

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

  // Direct access for the line layout: Reserve() gives room for kLineReserve raw bytes and
  // kBlockSlack more behind them, Commit(n) keeps the first n. No newline conversion happens
  // here.
  char* Reserve() {
    if (capacity_ - used_ < kLineReserve) Spill();
    return buffer_.get() + used_;
  }
  void Commit(std::size_t n) { used_ += n; }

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

// One piece of a document as fgets reads it, CR bytes dropped.
struct TextLine {
  std::string_view text;  // up to the newline or the first NUL byte, neither included
  bool newline;           // the piece ends with a newline and holds no NUL byte
};

// Reads a source in DOS text mode. Its buffer keeps kBlockSlack bytes behind the input, so the
// lines it hands out may be read in blocks.
class TextReader {
 public:
  explicit TextReader(InputSource& source);
  // Reads the bytes of `data`.
  explicit TextReader(std::string_view data);
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // Steps over a UTF-8 byte-order mark at the start of the input, if there is one.
  void SkipByteOrderMark();
  // Ends the pieces of a long line before a UTF-8 character they would cut, not after exactly
  // `max` bytes.
  void set_whole_characters(bool on) { whole_characters_ = on; }

  // Reads at most size - 1 characters into `buffer`, up to and including a newline, and puts a
  // terminator behind them (the text ends early at a NUL byte). False, leaving the buffer
  // alone, when nothing could be read.
  bool ReadLine(char* buffer, std::size_t size);

  // The same reads without the copy: hands every piece of at most `max` characters (at most
  // 255), up to and including a newline, to on_line(const TextLine&) until it returns false or
  // the input ends. A piece's text stays valid until on_line returns.
  template <typename OnLine>
  void ReadLines(std::size_t max, OnLine&& on_line) {
    // One pass over the bytes: the control characters of one 64-byte block at a time, in a
    // register, each a candidate end of a line. The places stay in locals: stores into the
    // output cannot touch them, so they stay in registers too.
    const char* const buffer = buffer_;
    std::size_t begin = begin_, end = end_;
    std::size_t block = begin;  // the start of the block `controls` describes
    uint64_t controls = ControlMask(buffer + block) & LowBits(end - block);
    for (;;) {
      if (controls != 0) {
        const std::size_t at = block + static_cast<std::size_t>(__builtin_ctzll(controls));
        controls &= controls - 1;
        if (at < begin) continue;  // the newline of a CR LF taken with its line
        const std::size_t length = at - begin;
        if (length < max) {
          std::size_t consumed = 0;
          if (buffer[at] == '\n') {
            consumed = length + 1;
          } else if (buffer[at] == '\r' && at + 1 < end && buffer[at + 1] == '\n') {
            consumed = length + 2;
          } else if (!IsLineStop(buffer[at])) {
            continue;  // a tab or another control character inside the line
          }
          if (consumed != 0) {
            const TextLine line{std::string_view(buffer + begin, length), true};
            begin += consumed;
            if (!on_line(line)) break;
            continue;
          }
        }
      } else if (block + 64 < end && block + 64 - begin <= max) {
        block += 64;
        controls = ControlMask(buffer + block);
        if (end - block < 64) controls &= LowBits(end - block);
        continue;
      }
      // Anything else looks at the bytes themselves: a piece of a long line, a line that needs
      // cooking, or the end of the buffer. The buffer may move; the scan starts anew.
      begin_ = begin;
      TextLine line;
      const bool read = NextLineFromHere(max, line);
      begin = block = begin_;
      end = end_;
      controls = ControlMask(buffer + block) & LowBits(end - block);
      if (!read || !on_line(line)) break;
    }
    begin_ = begin;
  }

  bool NextLine(std::size_t max, TextLine& line) {
    bool read = false;
    ReadLines(max, [&](const TextLine& piece) {
      line = piece;
      read = true;
      return false;
    });
    return read;
  }

  // The errno value of a failed read, which ended the input; 0 when none failed.
  int error() const { return error_; }

 private:
  static constexpr std::size_t kCapacity = 128 * 1024;

  TextReader(InputSource* source, std::size_t capacity);

  bool Take(std::size_t length, std::size_t consumed, bool newline, TextLine& line) {
    line = {std::string_view(buffer_ + begin_, length), newline};
    begin_ += consumed;
    return true;
  }
  // One read from begin_ that looks at the bytes themselves.
  bool NextLineFromHere(std::size_t max, TextLine& line);
  // The length of a piece of n bytes at `start` (avail of them in the buffer) that ends before
  // a UTF-8 character it would cut.
  static std::size_t WholeCharacters(const char* start, std::size_t n, std::size_t avail);
  // NextLine for the pieces that need cooking (CR inside, NUL, Ctrl-Z) or more input.
  bool NextLineSlow(std::size_t max, TextLine& line);
  // Moves the unread bytes to the front and reads more behind them, until some arrive or the
  // input ends.
  void Refill();

  std::unique_ptr<MemorySource> owned_source_;
  InputSource* source_;
  std::size_t capacity_;
  // Page-aligned: the kernel copies into an aligned buffer at the speed of the memory.
  struct AlignedFree {
    void operator()(char* p) const { ::operator delete[](p, std::align_val_t{4096}); }
  };
  std::unique_ptr<char[], AlignedFree> storage_;
  char* buffer_;
  std::size_t begin_ = 0, end_ = 0;
  bool at_end_ = false;
  bool whole_characters_ = false;
  int error_ = 0;
  char cooked_[256 + kBlockSlack];  // the last piece that needed cooking
};

}  // namespace pagorn
