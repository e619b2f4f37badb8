// The DOS text-mode reader: CR bytes are dropped and a Ctrl-Z ends the file; lines are read the
// way fgets reads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>

#include "block_copy.h"
#include "input_source.h"

namespace pagorn {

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
  // the input ends. A piece's text stays valid until on_line returns. Blocks are the vector
  // instructions of the scan (block_copy.h).
  template <typename Blocks = Sse2Blocks, typename OnLine>
  [[gnu::always_inline]] void ReadLines(std::size_t max, OnLine&& on_line) {
    // The control characters of a stretch of the input are listed first, each a candidate
    // end of a line; the lines are then taken from the list. Neither loop branches on how many
    // lines a block holds, and the list does not wait for the lines before. The places stay in
    // locals: stores into the output cannot touch them, so they stay in registers too.
    uint32_t places[kStretch + kPlacesSlack];
    const char* const buffer = buffer_;
    std::size_t begin = begin_, end = end_;
    for (;;) {
      const std::size_t first = begin;
      const std::size_t count =
          ListControls<Blocks>(buffer, begin, std::min(end, begin + kStretch), places);
      std::size_t i = 0;
      for (; i < count; ++i) {
        const std::size_t at = places[i];
        if (at < begin) continue;  // the newline of a CR LF taken with its line
        const std::size_t length = at - begin;
        if (length >= max) break;
        std::size_t consumed;
        if (buffer[at] == '\n') {
          consumed = length + 1;
        } else if (buffer[at] == '\r' && at + 1 < end && buffer[at + 1] == '\n') {
          consumed = length + 2;
        } else if (IsLineStop(buffer[at])) {
          break;
        } else {
          continue;  // a tab or another control character inside the line
        }
        const TextLine line{std::string_view(buffer + begin, length), true};
        begin += consumed;
        if (!on_line(line)) {
          begin_ = begin;
          return;
        }
      }
      // A list used up after some lines leaves a piece of one at the end of the stretch: the
      // next stretch starts with it.
      if (i == count && begin != first) continue;
      // Anything else looks at the bytes themselves: a piece of a long line, a line that needs
      // cooking, or the end of the buffer. The buffer may move.
      begin_ = begin;
      TextLine line;
      const bool read = NextLineFromHere(max, line);
      begin = begin_;
      end = end_;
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

  // The bytes listed at a time, and the room the list takes past one place for each.
  static constexpr std::size_t kStretch = 2048;
  static constexpr std::size_t kPlacesSlack = 4;

  // Lists the places of the control characters from `from` to `to` (at most kStretch bytes)
  // in order; returns how many there are. Reads up to 63 bytes past `to`.
  template <typename Blocks>
  [[gnu::always_inline]] static std::size_t ListControls(const char* buffer, std::size_t from,
                                                         std::size_t to, uint32_t* places) {
    std::size_t count = 0;
    for (std::size_t block = from; block < to; block += 64) {
      uint64_t controls = Blocks::ControlMask(buffer + block);
      if (to - block < 64) controls &= LowBits(to - block);
      const std::size_t found = static_cast<std::size_t>(__builtin_popcountll(controls));
      // Four places whatever the block holds, so that a block of text lines takes no branch;
      // those beyond `found` are overwritten or never read. The top bit keeps the count of
      // trailing zeros defined.
      for (std::size_t k = 0; k < kPlacesSlack; ++k) {
        places[count + k] = static_cast<uint32_t>(
            block + static_cast<std::size_t>(__builtin_ctzll(controls | uint64_t{1} << 63)));
        controls &= controls - 1;
      }
      for (std::size_t k = kPlacesSlack; controls != 0; ++k) {
        places[count + k] =
            static_cast<uint32_t>(block + static_cast<std::size_t>(__builtin_ctzll(controls)));
        controls &= controls - 1;
      }
      count += found;
    }
    return count;
  }

  bool Take(std::size_t length, std::size_t consumed, bool newline, TextLine& line) {
    line = {std::string_view(buffer_ + begin_, length), newline};
    begin_ += consumed;
    return true;
  }
  // One read from begin_ that looks at the bytes themselves. Kept out of line: inlined, it
  // crowds the registers of the document loop.
  [[gnu::noinline]] bool NextLineFromHere(std::size_t max, TextLine& line);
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
