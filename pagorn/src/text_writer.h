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
  // kBlockSlack more behind them, CommitTo(end) keeps what is written up to `end`. No newline
  // conversion happens here.
  [[gnu::always_inline]] char* Reserve() {
    if (capacity_ - used_ < kLineReserve) Spill();
    return at();
  }
  void CommitTo(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }
  // The same room for a run of lines without a Reserve() each: a line may start anywhere from
  // at() up to limit().
  char* at() const { return buffer_.get() + used_; }
  const char* limit() const { return buffer_.get() + (capacity_ - kLineReserve); }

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

}  // namespace pagorn
