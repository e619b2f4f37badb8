// The DOS text-mode writer: every "\n" leaves the program as CR LF, gathered in one buffer and
// handed to a sink in big blocks.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "output_sink.h"

namespace pagorn {

// Buffered text-mode writer. After the first failed write it drops everything: the caller
// checks failed() and stops.
class TextWriter {
 public:
  static constexpr std::size_t kDefaultCapacity = 128 * 1024;

  // `capacity` is the size of the buffer handed to the sink in one piece.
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

  // Room for `size` bytes behind what is written, for the caller to fill and keep up to `end`
  // with Commit(end). Bytes kept this way are not converted. No other write may come between.
  char* Reserve(std::size_t size) {
    if (capacity_ - used_ < size) MakeRoom(size);
    return buffer_.get() + used_;
  }
  void Commit(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }

  bool failed() const { return failed_; }
  int error() const { return sink_.error(); }

 private:
  void PutRaw(const char* data, std::size_t size);
  void Spill();
  // Spills the buffer, and makes it larger when `size` bytes do not fit an empty one.
  void MakeRoom(std::size_t size);

  OutputSink& sink_;
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  bool failed_ = false;
};

}  // namespace pagorn
