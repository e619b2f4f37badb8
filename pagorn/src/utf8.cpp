#include "utf8.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace pagorn {

namespace {

constexpr int32_t kEmojiPresentation = 0xFE0F;
constexpr int32_t kFirstPastBmp = 0x10000;

// A code point's traits in one byte: the library's break class in the low five bits, the width
// in the next two, and on top whether the class is plain.
constexpr unsigned kClassBits = 0x1F;
constexpr int kWidthShift = 5;
constexpr unsigned kPlain = 0x80;

// Plain classes: no rule joins a code point of one of them to a following one of another, and
// after one the rules remember nothing but its class, as at a fresh start from it. Controls
// join nothing; Hangul syllables are joined only to a leading jamo before them and vowel or
// trailing jamo after them; pictographs only behind a ZWJ. Most text is made of these alone.
constexpr bool IsPlainClass(int boundclass) {
  return boundclass == UTF8PROC_BOUNDCLASS_OTHER || boundclass == UTF8PROC_BOUNDCLASS_CONTROL ||
         boundclass == UTF8PROC_BOUNDCLASS_LV || boundclass == UTF8PROC_BOUNDCLASS_LVT ||
         boundclass == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC;
}

constexpr uint8_t Traits(int boundclass, int width) {
  return static_cast<uint8_t>(static_cast<unsigned>(boundclass) |
                              static_cast<unsigned>(width) << kWidthShift |
                              (IsPlainClass(boundclass) ? kPlain : 0));
}

constexpr int ClassOf(uint8_t traits) { return traits & kClassBits; }
constexpr int WidthOf(uint8_t traits) { return traits >> kWidthShift & 3; }

// A byte that begins no valid sequence is a control of one column: nothing joins it.
constexpr CodePoint kInvalid = {-1, 1, Traits(UTF8PROC_BOUNDCLASS_CONTROL, 1)};

// Terminals give a spacing mark (a vowel sign such as Devanagari U+093F) a column of its own
// beside its base, where the library counts it 0. Those the break rules count as extending
// marks (Malayalam U+0D3E) are spacing all the same, and are counted as spacing marks here: the
// class in the traits decides widths only, never where a cluster ends.
bool IsSpacingMark(const utf8proc_property_t& property) {
  return property.boundclass == UTF8PROC_BOUNDCLASS_SPACINGMARK ||
         property.category == UTF8PROC_CATEGORY_MC;
}

uint8_t LibraryTraits(int32_t code) {
  const utf8proc_property_t* property = utf8proc_get_property(code);
  if (IsSpacingMark(*property)) return Traits(UTF8PROC_BOUNDCLASS_SPACINGMARK, 1);
  return Traits(property->boundclass, property->charwidth);
}

// Whether a code point that joins a cluster adds its width to the cluster's rather than sharing
// the widest one: a spacing mark takes its own column, and a leading jamo or a syllable behind a
// leading jamo its own pair of columns, as terminals draw them.
constexpr bool AddsItsWidth(uint8_t traits) {
  const int boundclass = ClassOf(traits);
  return boundclass == UTF8PROC_BOUNDCLASS_SPACINGMARK || boundclass == UTF8PROC_BOUNDCLASS_L ||
         boundclass == UTF8PROC_BOUNDCLASS_LV || boundclass == UTF8PROC_BOUNDCLASS_LVT;
}

}  // namespace

// The traits of every code point of the basic multilingual plane, read from the Unicode library
// once: text asks for them at every code point, and the library's lookup is a call each time.
class CodePointTable {
 public:
  CodePointTable() {
    for (int32_t code = 0; code < kFirstPastBmp; ++code) traits_[code] = LibraryTraits(code);
    // ASCII keeps its one column, as in byte mode.
    for (int32_t code = 0; code < 0x80; ++code) {
      traits_[code] = Traits(
          code >= 0x20 && code < 0x7F ? UTF8PROC_BOUNDCLASS_OTHER : UTF8PROC_BOUNDCLASS_CONTROL, 1);
    }
  }
  // For a code point below kFirstPastBmp.
  uint8_t operator[](int32_t code) const { return traits_[static_cast<std::size_t>(code)]; }

 private:
  std::array<uint8_t, kFirstPastBmp> traits_;
};

namespace {

const CodePointTable& Table() {
  static const CodePointTable table;
  return table;
}

// The bytes a sequence takes by its first byte: 1 for ASCII, 2 to 4 for a lead byte, 0 for a
// byte that begins no sequence (a continuation byte, or a lead of nothing but overlong forms or
// code points past the last plane).
constexpr std::array<uint8_t, 256> kSequenceSize = [] {
  std::array<uint8_t, 256> size{};
  for (unsigned b = 0; b < 256; ++b) {
    size[b] = b < 0x80 ? 1 : b < 0xC2 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF5 ? 4 : 0;
  }
  return size;
}();
// By size: the bits a code point has, the least code point that needs so many bytes, and the
// top bits the bytes after the first must have (continuation bytes, 10xxxxxx), in four bytes
// read with the first in the low bits. Size 0 asks for bits that no mask lets through.
constexpr uint32_t kCodeBits[] = {0, 0x7F, 0x7FF, 0xFFFF, 0x1FFFFF};
constexpr uint32_t kLeastCode[] = {0, 0, 0x80, 0x800, 0x10000};
constexpr uint32_t kContinuationMask[] = {0, 0, 0xC000, 0xC0C000, 0xC0C0C000};
constexpr uint32_t kContinuationBits[] = {1, 0, 0x8000, 0x808000, 0x80808000};

// The code point of the `size` bytes at p (where four bytes can be read), or -1 when they are
// no valid sequence: overlong forms, surrogates, code points past the last plane and sequences
// cut short begin no character. Lines mix ASCII with two- and three-byte characters word by
// word, so the work is the same for every size: a branch on the size of each one would be
// guessed wrong over and over.
int32_t CodeAt(const unsigned char* p, unsigned size) {
  // The four bytes, the first in the low bits.
  const uint32_t word =
      uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
  // The payload of all four, of which the size keeps the first ones.
  const uint32_t payload = (word & 0x7Fu) << 18 | (word >> 8 & 0x3Fu) << 12 |
                           (word >> 16 & 0x3Fu) << 6 | (word >> 24 & 0x3Fu);
  const uint32_t code = payload >> (6 * (4 - size)) & kCodeBits[size];
  const bool valid = (word & kContinuationMask[size]) == kContinuationBits[size] &&
                     code >= kLeastCode[size] && (code & ~0x7FFu) != 0xD800 && code <= 0x10FFFF;
  return valid ? static_cast<int32_t>(code) : -1;
}

uint8_t TraitsOf(int32_t code, const CodePointTable& table) {
  return code < kFirstPastBmp ? table[code] : LibraryTraits(code);
}

// The code point at p, where four bytes can be read.
CodePoint DecodeFour(const unsigned char* p, const CodePointTable& table) {
  const unsigned size = kSequenceSize[p[0]];
  const int32_t code = CodeAt(p, size);
  if (code < 0) return kInvalid;
  return {code, static_cast<uint8_t>(size), TraitsOf(code, table)};
}

// The code point at the start of the n bytes at p (n at least 1).
CodePoint Decode(const unsigned char* p, std::size_t n, const CodePointTable& table) {
  if (n >= 4) return DecodeFour(p, table);
  // Bytes past the end read as zeros, which continue no sequence.
  unsigned char tail[4] = {};
  std::memcpy(tail, p, n);
  return DecodeFour(tail, table);
}

// Whether a cluster ends between `before` and `after`; `state` carries what the rules remember
// of the cluster so far.
bool Breaks(const CodePoint& before, const CodePoint& after, utf8proc_int32_t& state) {
  if ((before.traits & after.traits & kPlain) != 0 || before.code < 0 || after.code < 0) {
    return true;
  }
  return utf8proc_grapheme_break_stateful(before.code, after.code, &state);
}

// The end of a cluster, its width and the code point behind it (when the text goes on).
struct ClusterEnd {
  std::size_t end;
  int columns;
  CodePoint next;
};

// The cluster that begins with `first`, followed at `at` by `next`, which may join it: the
// rules decide where it ends. Values in and out, so the walks that call it keep theirs in
// registers.
ClusterEnd JoinedCluster(const unsigned char* p, std::size_t n, CodePoint first, std::size_t at,
                         CodePoint next, const CodePointTable& table) {
  int columns = WidthOf(first.traits);
  int regional_indicators = ClassOf(first.traits) == UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR;
  bool emoji = false;
  utf8proc_int32_t state = 0;
  for (CodePoint last = first; !Breaks(last, next, state);) {
    columns = AddsItsWidth(next.traits) ? columns + WidthOf(next.traits)
                                        : std::max(columns, WidthOf(next.traits));
    regional_indicators += ClassOf(next.traits) == UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR;
    emoji = emoji || next.code == kEmojiPresentation;
    at += next.size;
    if (at >= n) break;
    last = next;
    next = Decode(p + at, n - at, table);
  }
  if (emoji || regional_indicators >= 2) columns = 2;
  return {at, columns, next};
}

const unsigned char* Bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

std::size_t CodePointSize(const char* p, std::size_t n) {
  return Decode(reinterpret_cast<const unsigned char*>(p), n, Table()).size;
}

// The table is read only for text that is there to walk: byte mode never needs it.
ClusterWalker::ClusterWalker(std::string_view text)
    : text_(text), table_(text.empty() ? nullptr : &Table()) {
  JumpTo(0);
}

void ClusterWalker::JumpTo(std::size_t at) {
  at_ = at;
  if (at_ < text_.size()) ahead_ = Decode(Bytes(text_) + at_, text_.size() - at_, *table_);
}

Char ClusterWalker::Next() {
  const std::size_t start = at_;
  const CodePoint first = ahead_;
  at_ += first.size;
  if (at_ < text_.size()) {
    ahead_ = Decode(Bytes(text_) + at_, text_.size() - at_, *table_);
    // Two plain code points are two clusters: the rules need not be asked.
    if ((first.traits & ahead_.traits & kPlain) == 0) {
      const ClusterEnd cluster =
          JoinedCluster(Bytes(text_), text_.size(), first, at_, ahead_, *table_);
      at_ = cluster.end;
      ahead_ = cluster.next;
      return {at_ - start, cluster.columns};
    }
  }
  return {first.size, WidthOf(first.traits)};
}

Char FirstCluster(const char* p, std::size_t n) { return ClusterWalker({p, n}).Next(); }

// The walk of ClusterWalker in a loop of its own, where UTF-8 text spends its time: plain code
// points are taken one by one while four bytes are left to read, and the general walk takes
// over for a cluster where the rules have a say.
Span FitClusters(std::string_view text, std::size_t max_columns, std::size_t max_bytes) {
  const unsigned char* p = Bytes(text);
  const std::size_t n = text.size();
  std::size_t at = 0, columns = 0;
  while (at < n) {
    const CodePointTable& table = Table();
    // A plain code point is a cluster of its own when the one after it is plain too; until that
    // is known, the last one taken may still be joined by the next.
    std::size_t last_start = n;
    std::size_t last_width = 0;
    while (n - at >= 4) {
      // The next position hangs on the first byte alone, not on the checks of the others.
      const unsigned size = kSequenceSize[p[at]];
      const int32_t code = CodeAt(p + at, size);
      if (code < 0) break;
      const uint8_t traits = TraitsOf(code, table);
      if ((traits & kPlain) == 0) break;
      const std::size_t width = static_cast<std::size_t>(WidthOf(traits));
      // A cluster it begins is no narrower and no shorter.
      if (at + size > max_bytes || columns + width > max_columns) return {at, columns};
      last_start = at;
      last_width = width;
      at += size;
      columns += width;
    }
    if (last_start < n) {
      at = last_start;
      columns -= last_width;
    }
    const Char c = FirstCluster(text.data() + at, n - at);
    const std::size_t width = static_cast<std::size_t>(c.columns);
    if (at + c.size > max_bytes || columns + width > max_columns) break;
    at += c.size;
    columns += width;
  }
  return {at, columns};
}

namespace {
// CR is the one ASCII character a rule joins to the next (to LF).
bool IsJoinlessAscii(char c) { return static_cast<unsigned char>(c) < 0x80 && c != '\r'; }
}  // namespace

std::size_t WholeClusters(const char* p, std::size_t n, std::size_t max) {
  // A cluster ends between two ASCII characters whatever comes before them, so the walk can start
  // at the last such place at or before max rather than at the start.
  std::size_t from = std::min(max, n);
  while (from > 0 && (from == n || !IsJoinlessAscii(p[from - 1]) || !IsJoinlessAscii(p[from]))) {
    --from;
  }
  std::size_t size =
      from +
      FitClusters({p + from, n - from}, std::numeric_limits<std::size_t>::max(), max - from).size;
  if (size > 0) return size;
  // A cluster longer than the piece: it is cut between its code points.
  while (size < n) {
    const std::size_t next = CodePointSize(p + size, n - size);
    if (size + next > max) break;
    size += next;
  }
  return size;
}

}  // namespace pagorn
