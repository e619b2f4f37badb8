// Feeds pagorn a parameter file and a document, both taken from the input: the first two bytes
// say where the parameter file ends (the high bit of the second chooses UTF-8 mode, where lines
// are cut between grapheme clusters), the rest after it is the document. Each input runs twice and
// both runs must print the same bytes:
// - the fast path: the document loop over the whole document in memory;
// - the general path: the document handed over a few bytes at a time, read line by line into
//   a zeroed 256-byte buffer, and laid out by the line routines on such buffers, page by page
//   as the formatter's rules say.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "../property.h"
#include "pagorn.h"

namespace {

using zentrel::fuzz::Require;

// Keeps the length and a hash of everything written.
class HashSink : public pagorn::OutputSink {
 public:
  bool Write(const char* data, std::size_t size) override {
    for (std::size_t i = 0; i < size; ++i) {
      hash_ = (hash_ ^ static_cast<unsigned char>(data[i])) * 1099511628211u;
    }
    size_ += size;
    return true;
  }
  uint64_t hash_ = 14695981039346656037u;
  std::size_t size_ = 0;
};

// Hands out the bytes `step` at a time, the way a slow pipe does.
class TrickleSource : public pagorn::InputSource {
 public:
  TrickleSource(std::string_view data, std::size_t step) : rest_(data), step_(step) {}
  long Read(char* buffer, std::size_t size) override {
    const std::size_t n = std::min({size, rest_.size(), step_});
    std::memcpy(buffer, rest_.data(), n);
    rest_.remove_prefix(n);
    return static_cast<long>(n);
  }

 private:
  std::string_view rest_;
  std::size_t step_;
};

int16_t Next(int16_t value) { return static_cast<int16_t>(value + 1); }

// A header or footer line n from its table, or an empty line.
void PrintTableLine(pagorn::Pagorn& formatter, pagorn::TextWriter& out,
                    const std::unique_ptr<pagorn::LineBuf>& text, char code) {
  if (!text) {
    out.PutLine("", 0);
    return;
  }
  pagorn::LineBuf work = *text;
  formatter.JustifySt(work, static_cast<unsigned char>(code));
  formatter.TranslatePrintLine(work);
  out.PutLine(work.data(), std::strlen(work.data()));
}

// One piece of a document line in its 256-byte buffer, through the pages; only the piece that
// starts a line can be a command.
void ReferenceLine(pagorn::Pagorn& formatter, pagorn::TextWriter& out, pagorn::LineBuf& line,
                   bool starts_line) {
  pagorn::PagornState& s = formatter.state();
  if (starts_line && line[0] == '.') {
    formatter.ProcessDotCmd(line.data());
    return;
  }
  for (; s.LineNum <= s.MarginTop; s.LineNum = Next(s.LineNum)) {
    if (s.LineNum < pagorn::kTableLines) {
      PrintTableLine(formatter, out, s.Headers[s.LineNum], s.Justify[s.LineNum][0]);
    } else {
      out.PutLine("", 0);
    }
  }
  if (s.LineNum <= s.LastLine) {
    formatter.AdjustPrintLine(line);
    formatter.TranslatePrintLine(line);
    out.PutLine(line.data(), std::strlen(line.data()));
  }
  s.LineNum = Next(s.LineNum);
  if (s.LineNum >= s.LastLine) {
    formatter.PrintFooters();
    s.LineNum = 1;
    ++s.PageNumber;
  }
  if (s.LineNum > s.PageLength) {
    s.LineNum = 1;
    ++s.PageNumber;
  }
}

HashSink Run(std::string_view parms, std::string_view document, pagorn::CharMode mode,
             std::size_t step) {
  HashSink sink;
  pagorn::TextWriter out(sink, 600);
  pagorn::Pagorn formatter(out);
  formatter.set_char_mode(mode);
  pagorn::TextReader parm_reader(parms);
  formatter.ReadParms(parm_reader);
  if (step == 0) {
    pagorn::TextReader document_reader(document);
    formatter.PrintDocument(document_reader);
  } else {
    TrickleSource source(document, step);
    pagorn::TextReader document_reader(source);
    if (mode == pagorn::CharMode::kUtf8) {
      document_reader.SkipByteOrderMark();
      document_reader.set_whole_characters(true);
    }
    pagorn::LineBuf line;
    pagorn::TextLine piece;
    for (bool starts_line = true; document_reader.NextLine(254, piece);
         starts_line = piece.ends_line) {
      line.fill('\0');
      std::memcpy(line.data(), piece.text.data(), piece.text.size());
      ReferenceLine(formatter, out, line, starts_line);
    }
  }
  out.Flush();
  return sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::size_t split = (data[0] | (std::size_t{data[1] & 0x7Fu} << 8)) % (rest.size() + 1);
  const pagorn::CharMode mode =
      (data[1] & 0x80) != 0 ? pagorn::CharMode::kUtf8 : pagorn::CharMode::kBytes;
  const std::size_t step = 1 + data[0] % 7;
  const HashSink fast = Run(rest.substr(0, split), rest.substr(split), mode, 0);
  const HashSink general = Run(rest.substr(0, split), rest.substr(split), mode, step);
  Require(fast.size_ == general.size_ && fast.hash_ == general.hash_);
  return 0;
}
