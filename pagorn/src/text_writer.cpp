/*
 * Text is cut at its newlines, and the pieces and their CR LF pairs are copied into one buffer.
 * The buffer goes to the sink when it fills, when a reservation does not fit, or on a flush. The
 * destructor flushes too, so the sink must outlive the writer.
 */
#include "text_writer.h"

#include <algorithm>
#include <cstring>

namespace pagorn {

// With a capacity of 0, PutRaw would loop forever, copying nothing.
TextWriter::TextWriter(OutputSink& sink, std::size_t capacity)
    : sink_(sink), capacity_(std::max<std::size_t>(capacity, 1)), buffer_(new char[capacity_]) {}

TextWriter::~TextWriter() { Flush(); }

void TextWriter::Spill() {
  if (used_ > 0 && !failed_ && !sink_.Write(buffer_.get(), used_)) failed_ = true;
  // Emptied even after a failure, so PutRaw still finds room and ends.
  used_ = 0;
}

void TextWriter::MakeRoom(std::size_t size) {
  // Must come first: the reset below frees the bytes still waiting.
  Spill();
  if (size > capacity_) {
    buffer_.reset(new char[size]);
    capacity_ = size;
  }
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
  Put(text, size);
  PutRaw("\r\n", 2);
}

}  // namespace pagorn
