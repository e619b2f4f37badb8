#include "text_reader.h"

#include <algorithm>
#include <cstring>

#include "utf8.h"

namespace pagorn {

namespace {
constexpr char kCtrlZ = 0x1a;
}  // namespace

TextReader::TextReader(InputSource* source, std::size_t capacity)
    : source_(source), capacity_(capacity), buffer_(new char[capacity]) {}

TextReader::TextReader(InputSource& source) : TextReader(&source, kCapacity) {}

TextReader::TextReader(std::string_view data)
    : TextReader(nullptr, std::min(kCapacity, std::max<std::size_t>(data.size(), 1))) {
  owned_source_ = std::make_unique<MemorySource>(data);
  source_ = owned_source_.get();
}

void TextReader::Refill() {
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (!at_end_ && end_ < capacity_) {
    const long got = source_->Read(buffer_.get() + end_, capacity_ - end_);
    // A read error ends the input as its end would; error() keeps the reason.
    if (got <= 0) {
      if (got < 0) error_ = source_->error();
      at_end_ = true;
    } else {
      end_ += static_cast<std::size_t>(got);
    }
  }
  // The bytes have moved: every search starts again.
  first_to_cook_ = end_;
  for (NextByte& next : bytes_to_cook_) {
    Search(next);
    first_to_cook_ = std::min(first_to_cook_, next.at);
  }
}

void TextReader::Search(NextByte& next) const {
  const void* found = std::memchr(buffer_.get() + begin_, next.byte, end_ - begin_);
  next.at = found == nullptr
                ? end_
                : static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.get());
}

std::size_t TextReader::NextByteToCook() {
  if (first_to_cook_ < begin_) {
    first_to_cook_ = end_;
    for (NextByte& next : bytes_to_cook_) {
      if (next.at < begin_) Search(next);
      first_to_cook_ = std::min(first_to_cook_, next.at);
    }
  }
  return first_to_cook_;
}

void TextReader::SkipByteOrderMark() {
  const std::size_t size = sizeof kByteOrderMark - 1;
  while (end_ - begin_ < size && !at_end_ && end_ < capacity_) Refill();
  if (end_ - begin_ >= size && std::memcmp(buffer_.get() + begin_, kByteOrderMark, size) == 0) {
    begin_ += size;
  }
}

bool TextReader::NextLine(std::size_t max, TextLine& line) {
  // The usual line: its newline at hand, and nothing to cook before it but a CR right in front.
  const char* start = buffer_.get() + begin_;
  const void* found = std::memchr(start, '\n', std::min(max + 1, end_ - begin_));
  if (found != nullptr) {
    const std::size_t newline = static_cast<std::size_t>(static_cast<const char*>(found) - start);
    const std::size_t to_cook = NextByteToCook() - begin_;
    if (newline < to_cook && newline <= max) {
      line = {std::string_view(start, newline), true, true};
      begin_ += newline + 1;
      return true;
    }
    if (newline == to_cook + 1 && start[to_cook] == '\r') {
      line = {std::string_view(start, to_cook), true, true};
      begin_ += newline + 1;
      return true;
    }
  }
  return NextUnusualLine(max, line);
}

bool TextReader::NextUnusualLine(std::size_t max, TextLine& line) {
  const char* start;
  std::size_t avail, stop;
  for (;;) {
    start = buffer_.get() + begin_;
    avail = end_ - begin_;
    // Two bytes more than max: the newline of a line of max characters, and a CR before it.
    const std::size_t look = std::min(max + 2, avail);
    const void* found = std::memchr(start, '\n', look);
    const std::size_t newline =
        found == nullptr ? look : static_cast<std::size_t>(static_cast<const char*>(found) - start);
    stop = std::min(newline, NextByteToCook() - begin_);
    // Without a stop in them the bytes at hand do not decide the piece: it may go on, and
    // whether it would cut a character is told by the code point that begins right after it. More
    // are read first, so where a piece ends does not depend on how the input arrives.
    if (stop < look || avail >= max + 4 || at_end_ || (begin_ == 0 && end_ == capacity_)) break;
    Refill();
  }
  // The newline or a byte to cook within max characters, or right behind them.
  if (stop <= max) return CookLine(max, line);
  // A piece of a long line: its first max characters hold nothing that needs cooking.
  const std::size_t length =
      whole_characters_ ? WholeClusters(start, std::min(avail, max + 4), max) : max;
  line = {std::string_view(start, length), false, false};
  begin_ += length;
  return true;
}

bool TextReader::CookLine(std::size_t max, TextLine& line) {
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
  // A newline right behind max characters (CR bytes between are dropped) ends this piece.
  while (n == max && n > 0 && cooked_[n - 1] != '\n') {
    if (begin_ == end_) {
      if (at_end_) break;
      Refill();
      continue;
    }
    const char c = buffer_[begin_];
    if (c == '\n') {
      ++begin_;
      cooked_[n++] = c;
    } else if (c == '\r') {
      ++begin_;
      continue;
    }
    break;
  }
  if (n == 0) return false;
  const void* nul_at = std::memchr(cooked_, 0, n);
  const bool nul = nul_at != nullptr;
  const std::size_t text =
      nul ? static_cast<std::size_t>(static_cast<const char*>(nul_at) - cooked_) : n;
  const bool ends_line = cooked_[n - 1] == '\n';
  const bool newline = !nul && ends_line;
  line = {std::string_view(cooked_, newline ? n - 1 : text), newline, ends_line};
  return true;
}

bool TextReader::ReadLine(char* buffer, std::size_t max) {
  TextLine line;
  if (!NextLine(max, line)) return false;
  std::memcpy(buffer, line.text.data(), line.text.size());
  std::size_t n = line.text.size();
  if (line.newline) buffer[n++] = '\n';
  buffer[n] = '\0';
  return true;
}

}  // namespace pagorn
