// The DOS text-mode reader: CR bytes are dropped and a Ctrl-Z ends the file; lines are read the
// way fgets reads them.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "input_source.h"

namespace pagorn {

// One piece of a document as fgets reads it, CR bytes dropped.
struct TextLine {
  std::string_view text;  // up to the newline or the first NUL byte, neither included
  bool newline;           // the piece ends with a newline and holds no NUL byte
  bool ends_line;         // the piece took its line's newline, NUL bytes or not
};

// Reads a source in DOS text mode, a buffer at a time.
class TextReader {
 public:
  explicit TextReader(InputSource& source);
  // Reads the bytes of `data`.
  explicit TextReader(std::string_view data);
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // Steps over a UTF-8 byte-order mark at the start of the input, if there is one.
  void SkipByteOrderMark();
  // Ends the pieces of a long line before a UTF-8 character (a grapheme cluster) they would
  // cut, not after exactly `max` bytes.
  void set_whole_characters(bool on) { whole_characters_ = on; }

  // Reads the next piece of at most `max` characters (at most 254), up to and including a
  // newline; a newline right behind `max` characters is taken with them, so that a line of
  // exactly `max` characters is one piece. The piece's text stays valid until the next read.
  // False at the end of the input.
  bool NextLine(std::size_t max, TextLine& line);

  // The same read into `buffer`, which has room for max + 2 bytes: the characters, their
  // newline and a terminator behind them (the text ends early at a NUL byte). False, leaving the
  // buffer alone, when nothing could be read.
  bool ReadLine(char* buffer, std::size_t max);

  // The errno value of a failed read, which ended the input; 0 when none failed.
  int error() const { return error_; }

 private:
  static constexpr std::size_t kCapacity = 128 * 1024;

  // Where the next copy of one byte lies in the buffer, searched for again once the reading
  // has passed it: the bytes that need cooking are rare in most documents, so each is searched
  // for over the whole buffer, not in every line.
  struct NextByte {
    char byte;
    std::size_t at;  // end_ when the buffer holds no more of it
  };

  TextReader(InputSource* source, std::size_t capacity);

  // Finds `next` from begin_ on.
  void Search(NextByte& next) const;
  // The first CR, NUL or Ctrl-Z from begin_ on, or end_.
  std::size_t NextByteToCook();
  // NextLine for what is not a usual line: more input needed, a piece of a long line, or a
  // piece that needs cooking.
  bool NextUnusualLine(std::size_t max, TextLine& line);
  // NextLine byte by byte, for the pieces that need cooking (CR inside, NUL, Ctrl-Z).
  bool CookLine(std::size_t max, TextLine& line);
  // Moves the unread bytes to the front and reads more behind them.
  void Refill();

  std::unique_ptr<MemorySource> owned_source_;
  InputSource* source_;
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0, end_ = 0;
  NextByte bytes_to_cook_[3] = {{'\r', 0}, {'\0', 0}, {'\x1a', 0}};
  std::size_t first_to_cook_ = 0;  // the first of them
  bool at_end_ = false;
  bool whole_characters_ = false;
  int error_ = 0;
  char cooked_[256];  // the last piece that needed cooking
};

}  // namespace pagorn
