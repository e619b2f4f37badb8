// Characters of a line in the two modes: every byte one character of one column, or the
// grapheme clusters of UTF-8 text, as wide as a terminal shows them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pagorn {

enum class CharMode {
  kBytes,  // every byte is one character, one column wide
  kUtf8,   // a character is a grapheme cluster; a byte that begins no valid sequence is one
};

// One character at the start of some bytes.
struct Char {
  std::size_t size;  // its bytes
  int columns;       // 0 (combining marks and other invisible clusters), 1, 2 (wide), or more
                     // for a base with spacing marks or a run of leading jamo
};

// A code point of UTF-8 text and what segmentation and width need of it.
struct CodePoint {
  int32_t code;  // -1 for a byte that begins no valid sequence
  uint8_t size;
  uint8_t traits;  // its break class and width, packed (utf8.cpp)
};

// Walks the grapheme clusters of UTF-8 text from a cluster's start: segmentation as the Unicode
// library gives it, widths as terminals show them: the widest code point of the cluster, plus a
// column for each spacing mark and a pair for each further leading jamo of a Hangul run; a
// cluster with an emoji presentation selector or a flag (two regional indicators) 2 columns
// wide, every ASCII character 1 column as in byte mode. A byte
// that begins no valid UTF-8 sequence is a character of its own, 1 column wide.
class CodePointTable;

class ClusterWalker {
 public:
  explicit ClusterWalker(std::string_view text);

  bool AtEnd() const { return at_ >= text_.size(); }
  // Where the next cluster begins.
  std::size_t at() const { return at_; }
  // The next cluster; not at the end.
  Char Next();
  // Goes on from `at`, the start of a cluster.
  void JumpTo(std::size_t at);

 private:
  std::string_view text_;
  const CodePointTable* table_;
  std::size_t at_ = 0;
  CodePoint ahead_{};  // the code point at at_
};

// The grapheme cluster that begins the n bytes at p (n at least 1).
Char FirstCluster(const char* p, std::size_t n);

// The longest start of `text` made of whole clusters that is at most `max_bytes` long and
// `max_columns` wide.
struct Span {
  std::size_t size;
  std::size_t columns;
};
Span FitClusters(std::string_view text, std::size_t max_columns, std::size_t max_bytes);

// The size of the longest start of the n bytes at p that is no longer than `max` and holds whole
// clusters only; where the first cluster alone is longer, whole code points instead. The bytes
// must reach 3 past `max` unless the text ends before.
std::size_t WholeClusters(const char* p, std::size_t n, std::size_t max);

// The size of the UTF-8 code point at the start of the n bytes at p (n at least 1); a byte that
// begins no valid sequence is one of size 1.
std::size_t CodePointSize(const char* p, std::size_t n);

inline constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

}  // namespace pagorn
