#include "utf8.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>

namespace pagorn {

namespace {
constexpr int32_t kEmojiPresentation = 0xFE0F;
constexpr int32_t kFirstPastBmp = 0x10000;
}  // namespace

// The break class and width of every code point of the basic multilingual plane, read from
// the Unicode library once: text asks for them at every code point, and the library's lookup
// is a call each time.
class BmpProperties {
 public:
  BmpProperties() {
    for (int32_t code = 0; code < kFirstPastBmp; ++code) {
      const utf8proc_property_t* property = utf8proc_get_property(code);
      boundclass_[code] = static_cast<uint8_t>(property->boundclass);
      columns_[code] = static_cast<uint8_t>(property->charwidth);
    }
  }
  void Fill(CodePoint& c) const {
    c.boundclass = boundclass_[c.code];
    c.columns = columns_[c.code];
  }

 private:
  std::array<uint8_t, kFirstPastBmp> boundclass_;
  std::array<uint8_t, kFirstPastBmp> columns_;
};

namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

const BmpProperties& Bmp() {
  static const BmpProperties bmp;
  return bmp;
}

// ASCII keeps its one column, as in byte mode.
CodePoint Ascii(unsigned char b) {
  return {b, 1,
          b >= 0x20 && b < 0x7F ? uint8_t{UTF8PROC_BOUNDCLASS_OTHER}
                                : uint8_t{UTF8PROC_BOUNDCLASS_CONTROL},
          1};
}

// Fills in the class and width of a decoded code point.
void Classify(CodePoint& c, const BmpProperties& bmp) {
  if (c.code < 0x80) {
    c = Ascii(static_cast<unsigned char>(c.code));
  } else if (c.code < kFirstPastBmp) {
    bmp.Fill(c);
  } else {
    const utf8proc_property_t* property = utf8proc_get_property(c.code);
    c.boundclass = static_cast<uint8_t>(property->boundclass);
    c.columns = static_cast<uint8_t>(property->charwidth);
  }
}

// Whether a cluster ends between `before` and `after`; `state` carries what the rules remember
// of the cluster so far.
bool Breaks(const CodePoint& before, const CodePoint& after, utf8proc_int32_t& state) {
  // No rule joins two code points of no particular class (ASCII never joins ASCII: CR never
  // reaches a line), and what the rules remember after one is what they know at a fresh start
  // from it: most text never needs the whole rules.
  if (before.code < 0 || after.code < 0 || (before.code < 0x80 && after.code < 0x80) ||
      (before.boundclass == UTF8PROC_BOUNDCLASS_OTHER &&
       after.boundclass == UTF8PROC_BOUNDCLASS_OTHER)) {
    state = 0;
    return true;
  }
  return utf8proc_grapheme_break_stateful(before.code, after.code, &state);
}

CodePoint Decode(const char* text, std::size_t n, const BmpProperties& bmp) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char b = p[0];
  CodePoint c{b, 1, 0, 0};
  if (b >= 0x80) {
    int32_t min;
    if (b >= 0xC2 && b <= 0xDF) {
      c.size = 2, c.code = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      c.size = 3, c.code = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      c.size = 4, c.code = b & 0x07, min = 0x10000;
    } else {
      return {-1, 1, UTF8PROC_BOUNDCLASS_CONTROL, 1};
    }
    if (n < c.size) return {-1, 1, UTF8PROC_BOUNDCLASS_CONTROL, 1};
    for (std::size_t i = 1; i < c.size; ++i) {
      if (!IsContinuation(p[i])) return {-1, 1, UTF8PROC_BOUNDCLASS_CONTROL, 1};
      c.code = c.code << 6 | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and code points past the last plane begin no character.
    if (c.code < min || (c.code >= 0xD800 && c.code <= 0xDFFF) || c.code > 0x10FFFF) {
      return {-1, 1, UTF8PROC_BOUNDCLASS_CONTROL, 1};
    }
  }
  Classify(c, bmp);
  return c;
}

}  // namespace

CodePoint DecodeCodePoint(const char* p, std::size_t n) { return Decode(p, n, Bmp()); }

// The table is read only for text that is there to walk: byte mode never needs it.
ClusterWalker::ClusterWalker(std::string_view text)
    : text_(text), bmp_(text.empty() ? nullptr : &Bmp()) {
  JumpTo(0);
}

void ClusterWalker::JumpTo(std::size_t at) {
  at_ = at;
  if (at_ < text_.size()) ahead_ = Decode(text_.data() + at_, text_.size() - at_, *bmp_);
}

Char ClusterWalker::Next() {
  // An ASCII character followed by another one, or by nothing, is a cluster of its own.
  const auto* bytes = reinterpret_cast<const unsigned char*>(text_.data());
  if (ahead_.code >= 0 && ahead_.code < 0x80 &&
      (at_ + 1 == text_.size() || bytes[at_ + 1] < 0x80)) {
    ++at_;
    if (at_ < text_.size()) ahead_ = Ascii(bytes[at_]);
    return {1, 1};
  }
  const std::size_t start = at_;
  CodePoint last = ahead_;
  at_ += last.size;
  int columns = last.columns;
  int regional_indicators = last.boundclass == UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR;
  bool emoji = false;
  utf8proc_int32_t state = 0;
  while (at_ < text_.size()) {
    ahead_ = Decode(text_.data() + at_, text_.size() - at_, *bmp_);
    if (Breaks(last, ahead_, state)) break;
    columns = std::max<int>(columns, ahead_.columns);
    regional_indicators += ahead_.boundclass == UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR;
    emoji = emoji || ahead_.code == kEmojiPresentation;
    at_ += ahead_.size;
    last = ahead_;
  }
  if (emoji || regional_indicators >= 2) columns = 2;
  return {at_ - start, std::min(columns, 2)};
}

Char FirstCluster(const char* p, std::size_t n) { return ClusterWalker({p, n}).Next(); }

std::size_t WholeClusters(const char* p, std::size_t n, std::size_t max) {
  ClusterWalker walker({p, n});
  std::size_t size = 0;
  while (!walker.AtEnd() && size + walker.Next().size <= max) size = walker.at();
  if (size > 0) return size;
  // A cluster longer than the piece: it is cut between its code points.
  while (size < n) {
    const std::size_t next = Decode(p + size, n - size, Bmp()).size;
    if (size + next > max) break;
    size += next;
  }
  return size;
}

}  // namespace pagorn
